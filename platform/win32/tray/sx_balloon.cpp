/*
 * Shows one balloon window at a time, by a tray icon, a window or a given rectangle. ShowBalloonAt
 * turns the anchor into a rectangle, ShowBalloonWindow puts a new form into the shared manager,
 * and Open measures the texts, lays out the parts, shows the window and starts the hide timer.
 * Messages drive the rest: a click or the timer calls Close, while the anchor's hook and Escape in
 * the client form post kCloseNow. Close moves the form from manager.open to manager.closed, where
 * it lives until the next show frees it.
 */
#include "platform/win32/tray/sx_balloon.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "platform/win32/program_icon.h"
#include "platform/win32/tray/sx_taskbar.h"
#include "platform/win32/tray/sx_tools.h"
#include "platform/win32/tray/sx_tray_icon.h"
#include "platform/win32/wide_text.h"

namespace platform {
namespace {

constexpr wchar_t kBalloonClass[] = L"TSxBalloonForm";
constexpr wchar_t kClientClass[] = L"TSxBalloonClientForm";
constexpr UINT_PTR kAutoHideTimer = 1;
// Posted by the anchor window's hook: the balloon closes at once.
constexpr UINT kCloseNow = WM_APP + 0x5B;
constexpr int kBalloonIconSize = 16;
constexpr SIZE kCloseSize{16, 16};
constexpr DWORD kFadePauseMs = 5;

// A second registration of a name fails and returns 0. The callers ignore that, as the class from
// the first call remains and windows are created by its name. The system owns the brush, so it is
// not deleted.
ATOM RegisterClassOnce(const wchar_t* name, WNDPROC procedure, UINT style) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  window_class.style = style;
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  window_class.hbrBackground = GetSysColorBrush(COLOR_INFOBK);
  window_class.lpszClassName = name;
  return RegisterClassExW(&window_class);
}

// A reversed rectangle counts as empty too. ShowBalloonWindow takes an empty anchor to mean the
// tray.
bool IsEmpty(const RECT& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

// The message font of the system; Tahoma on the NT family, bold for titles.
HFONT BalloonFont(bool bold) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
  LOGFONTW font = metrics.lfMessageFont;
  if (IsWinNT()) lstrcpynW(font.lfFaceName, L"Tahoma", LF_FACESIZE);
  if (bold) font.lfWeight = FW_BOLD;
  // The caller owns the font; Open stores both fonts in the form, whose destructor deletes them.
  return CreateFontIndirectW(&font);
}

// The size of a text in a font; wrapped at `wrap_width` when it is not 0.
SIZE MeasureText(HFONT font, const std::wstring& text, int wrap_width) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  RECT rect{0, 0, wrap_width, 0};
  UINT format = DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS;
  if (wrap_width > 0) format |= DT_WORDBREAK;
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  // DT_CALCRECT shrinks the rectangle to the widest line and widens it for a long word. With a
  // wrap width of 200, lines up to 150 wide give 200 and a word of 230 gives 230.
  if (wrap_width > 0) rect.right = std::max(rect.right, static_cast<LONG>(wrap_width));
  return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

std::wstring Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  // Text of blanks alone becomes empty, which makes Open hide the text part.
  if (first == std::string::npos) return std::wstring();
  const size_t last = text.find_last_not_of(" \t\r\n");
  return ToWide(text.substr(first, last - first + 1));
}

// A picture of the program's resources as an icon: the colour of its bottom-left pixel is
// transparent. nullptr when the program lacks it.
HICON BalloonPicture(const char* name) {
  // LR_CREATEDIBSECTION keeps the picture's own colours instead of converting them to the screen's
  // format, so the comparison with the transparent colour stays exact.
  auto* bitmap = static_cast<HBITMAP>(
      LoadImageA(GetModuleHandleW(nullptr), name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (bitmap == nullptr) return nullptr;
  BITMAP info{};
  GetObjectW(bitmap, sizeof(info), &info);
  const int width = info.bmWidth;
  const int height = info.bmHeight;
  // 32-bit rows from the top.
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof(format.bmiHeader);
  format.bmiHeader.biWidth = width;
  // With the rows from the top, pixel (x, y) is at y * width + x and the bottom-left one at
  // (height - 1) * width, which is 240 for 16 x 16.
  format.bmiHeader.biHeight = -height;
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  std::vector<DWORD> pixels(static_cast<size_t>(width) * height);
  HDC screen = GetDC(nullptr);
  const bool read = width > 0 && height > 0 &&
                    GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), pixels.data(), &format,
                              DIB_RGB_COLORS) == height;
  // The pixels are copied by now, so the bitmap can go on both paths, success and failure.
  DeleteObject(bitmap);
  if (!read) {
    ReleaseDC(nullptr, screen);
    return nullptr;
  }
  // The mask's rows are whole 16-bit words; a set bit lets the background through, where the
  // colour image is black.
  const DWORD transparent = pixels[static_cast<size_t>(height - 1) * width] & 0xFFFFFF;
  // Rounds up to whole words: a width of 16 gives 31 / 16 * 2 = 2 bytes, a width of 17 gives 32 /
  // 16 * 2 = 4.
  const int mask_row = (width + 15) / 16 * 2;
  std::vector<BYTE> mask(static_cast<size_t>(mask_row) * height, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      DWORD& pixel = pixels[static_cast<size_t>(y) * width + x];
      // The top byte of a 32-bit pixel carries no colour here, so it is left out of the
      // comparison.
      if ((pixel & 0xFFFFFF) != transparent) continue;
      pixel = 0;
      // The leftmost pixel is the highest bit: x = 10 sets 0x80 >> 2 = 0x20 in byte 1 of the row.
      mask[static_cast<size_t>(y) * mask_row + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
    }
  }
  HBITMAP colour = CreateCompatibleBitmap(screen, width, height);
  SetDIBits(screen, colour, 0, static_cast<UINT>(height), pixels.data(), &format, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  HBITMAP mono = CreateBitmap(width, height, 1, 1, mask.data());
  ICONINFO icon_info{TRUE, 0, 0, mono, colour};
  HICON icon = CreateIconIndirect(&icon_info);
  // CreateIconIndirect copies both bitmaps, so they are deleted whether or not it succeeded.
  DeleteObject(mono);
  DeleteObject(colour);
  return icon;
}

// The picture of a kind of balloon; nullptr for none. `owned`: the icon is the caller's to
// destroy.
HICON KindIcon(TSxTrayIconInfoFlags kind, bool& owned) {
  // The program's icon is shared and must not be destroyed, so it leaves this false. A picture
  // that is missing gives true with a null icon, which is why the destructor tests both.
  owned = false;
  switch (kind) {
    case TSxTrayIconInfoFlags::niifError:
      owned = true;
      return BalloonPicture("IDB_BALLOON_ERROR");
    case TSxTrayIconInfoFlags::niifInfo:
      owned = true;
      return BalloonPicture("IDB_BALLOON_INFO");
    case TSxTrayIconInfoFlags::niifWarning:
      owned = true;
      return BalloonPicture("IDB_BALLOON_WARNING");
    case TSxTrayIconInfoFlags::niifApplication:
      return SmallProgramIcon();
    case TSxTrayIconInfoFlags::niifNone:
      return nullptr;
  }
  return nullptr;
}

// A top-level window that looks like a dialog: a balloon points at it and closes with it.
bool IsDialogLike(HWND window) {
  wchar_t name[16] = {};
  // A longer class name is cut to 15 characters and so cannot equal the dialog class by accident.
  GetClassNameW(window, name, 16);
  if (lstrcmpW(name, L"#32770") == 0) return true;
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  const LONG_PTR ex_style = GetWindowLongPtrW(window, GWL_EXSTYLE);
  // Tested before WS_CHILD, so a child with the tool window style still counts.
  if (ex_style & WS_EX_TOOLWINDOW) return true;
  if (style & WS_CHILD) return false;
  // WS_CAPTION consists of two bits, one of them the plain border, so both must be set; a window
  // with just a border does not pass.
  return (style & WS_CAPTION) == WS_CAPTION &&
         (style & (WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME | WS_POPUP));
}

HWND AnchorWindowAt(POINT point) {
  // Starts at the innermost window under the point and climbs. GetParent gives the owner of an
  // owned popup, so the walk can go on from there.
  for (HWND window = WindowFromPoint(point); window != nullptr; window = GetParent(window)) {
    if (IsDialogLike(window)) return window;
  }
  return nullptr;
}

// Returning TRUE keeps the enumeration going through the remaining children, nested ones included.
BOOL CALLBACK DropTabStop(HWND child, LPARAM) {
  SetWindowLongPtrW(child, GWL_STYLE, GetWindowLongPtrW(child, GWL_STYLE) & ~WS_TABSTOP);
  return TRUE;
}

// The caller owns the region. Open gives one to SetWindowRgn, which takes it over, so Paint builds
// another from the same layout for the frame.
HRGN BalloonRegion(const BalloonLayout& layout) {
  const RECT& body = layout.body;
  HRGN region = CreateRoundRectRgn(body.left, body.top, body.right, body.bottom, 7, 7);
  if (!layout.stem.empty()) {
    HRGN stem = CreatePolygonRgn(layout.stem.data(), static_cast<int>(layout.stem.size()), WINDING);
    CombineRgn(region, region, stem, RGN_OR);
    DeleteObject(stem);
  }
  return region;
}

}  // namespace

TSxBalloonManager& BalloonManager() {
  // Process-wide, as the one balloon on the screen is; the anchor hook has no other way in.
  static TSxBalloonManager manager;
  return manager;
}

TSxBalloonClientForm::TSxBalloonClientForm(TSxBalloonCustomForm* owner) {
  // A null owner fails the cast as well and throws. The factory that Open calls passes the form
  // itself, which is accepted.
  if (dynamic_cast<TSxBalloonForm*>(owner) == nullptr) {
    throw std::invalid_argument("Incorrect Owner for TsxBalloonClientForm");
  }
}

TSxBalloonClientForm::~TSxBalloonClientForm() {
  // The window is a child of the balloon's and may have been destroyed along with it, hence the
  // IsWindow test.
  if (window_ != nullptr && IsWindow(window_)) DestroyWindow(window_);
}

void TSxBalloonClientForm::Create(HWND balloon, POINT position, int width) {
  balloon_ = balloon;
  RegisterClassOnce(kClientClass, &TSxBalloonClientForm::WindowProc, 0);
  // Only the height is taken from the content; the width comes from the balloon's layout, for
  // which Open asked ContentSize before.
  const SIZE size = ContentSize();
  window_ = CreateWindowExW(WS_EX_CONTROLPARENT, kClientClass, L"", WS_CHILD | WS_VISIBLE,
                            position.x, position.y, width, size.cy, balloon, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
  if (window_ == nullptr) return;
  // Until this is set, WindowProc finds no object and leaves the creation messages to
  // DefWindowProcW. It comes before CreateControls so that the new controls' messages reach the
  // object.
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  CreateControls(window_);
  // Has to follow CreateControls, as it can only change children that exist.
  if (!WantsFocus()) EnumChildWindows(window_, &DropTabStop, 0);
}

LRESULT CALLBACK TSxBalloonClientForm::WindowProc(HWND window, UINT message, WPARAM wparam,
                                                  LPARAM lparam) {
  auto* self = reinterpret_cast<TSxBalloonClientForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self != nullptr) {
    if (message == WM_KEYDOWN && wparam == VK_ESCAPE) {
      // Posted rather than called, because Close destroys this form while its window procedure
      // would still be running.
      PostMessageW(self->balloon_, kCloseNow, 0, 0);
      return 0;
    }
    // The posted message carries the point 0, 0. Unless the balloon holds the mouse capture, its
    // handler treats that as a click on the balloon.
    if (message == WM_LBUTTONUP) {
      // Plain content passes its clicks to the balloon.
      PostMessageW(self->balloon_, WM_LBUTTONUP, 0, 0);
      return 0;
    }
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

TSxBalloonForm::~TSxBalloonForm() {
  // The hook goes first, so that no message of the anchor reaches a form half taken apart. After
  // Close has run, the hook, the client form and the window are gone already and these steps do
  // nothing.
  if (hook_ != nullptr) UnhookWindowsHookEx(hook_);
  client_form_.reset();
  if (window_ != nullptr && IsWindow(window_)) DestroyWindow(window_);
  if (title_font_ != nullptr) DeleteObject(title_font_);
  if (text_font_ != nullptr) DeleteObject(text_font_);
  if (own_icon_ && icon_ != nullptr) DestroyIcon(icon_);
  for (HICON picture : close_pictures_) {
    if (picture != nullptr) DestroyIcon(picture);
  }
}

void TSxBalloonForm::Open(const std::string& title, const std::string& text,
                          TSxTrayIconInfoFlags kind, TSxTrayIcon* owner, HICON icon,
                          const TSxBalloonClientFormClass& client_form_class, bool fade, BYTE alpha,
                          int timeout_seconds, const RECT& anchor, HWND anchor_window,
                          bool from_tray) {
  owner_ = owner;
  from_tray_ = from_tray;
  fade_ = fade;
  alpha_ = alpha;
  anchor_window_ = anchor_window;
  title_font_ = BalloonFont(true);
  text_font_ = BalloonFont(false);

  if (icon != nullptr) {
    // The form keeps a 16-pixel copy of its own, so the caller's icon remains the caller's to
    // destroy. A failed copy leaves the balloon without an icon.
    icon_ = static_cast<HICON>(CopyImage(icon, IMAGE_ICON, kBalloonIconSize, kBalloonIconSize, 0));
    own_icon_ = icon_ != nullptr;
  } else {
    icon_ = KindIcon(kind, own_icon_);
  }
  // The order must match the values of CloseState, which Paint uses as the index.
  close_pictures_ = {BalloonPicture("IDB_BALLOON_BUTTON_CLOSE_INACTIVE"),
                     BalloonPicture("IDB_BALLOON_BUTTON_CLOSE_ACTIVE"),
                     BalloonPicture("IDB_BALLOON_BUTTON_CLOSE_PUSHED")};

  lblTitle.text = Trimmed(title);
  lblText.text = Trimmed(text);
  lblText.visible = !lblText.text.empty();
  BalloonLayoutInput input;
  input.has_icon = icon_ != nullptr;
  // The title comes first: its right edge goes into BalloonTextWidth, which gives the width the
  // text wraps at.
  input.title = MeasureText(title_font_, lblTitle.text, 0);
  const int title_right = BalloonTitleLeft(input.has_icon) + input.title.cx;
  input.has_text = lblText.visible;
  if (input.has_text) {
    input.text = MeasureText(text_font_, lblText.text, BalloonTextWidth(title_right));
  }
  input.close = kCloseSize;
  input.anchor = anchor;
  input.from_tray = from_tray;
  input.taskbar_edge = GetTaskbarEdge();
  input.work_area = GetWorkAreaRect();
  input.screen = SIZE{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};

  RegisterClassOnce(kBalloonClass, &TSxBalloonForm::WindowProc, CS_SAVEBITS);
  const bool can_blend = IsNTVersion(5, 0, true);
  // Layering is needed for a fade or for partial transparency. An alpha of 0 turns it off, so such
  // a balloon appears opaque instead of invisible.
  blending_ = can_blend && (fade || alpha < 255) && alpha != 0;
  DWORD ex_style = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
  if (blending_) ex_style |= WS_EX_LAYERED;
  HWND owner_window = from_tray ? FindTrayWindow() : nullptr;
  // Created without size or place, because the layout still lacks the client form's size;
  // SetWindowPos below sets both. The window is not visible yet.
  window_ = CreateWindowExW(ex_style, kBalloonClass, L"", WS_POPUP, 0, 0, 0, 0, owner_window,
                            nullptr, GetModuleHandleW(nullptr), nullptr);
  if (window_ == nullptr) return;
  // Messages sent during creation found no object and went to DefWindowProcW; from here on
  // HandleMessage gets them.
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));

  if (client_form_class) {
    client_form_ = client_form_class(this);
    // The content size must be known before LayoutBalloon, while the client window waits for the
    // position that the layout yields.
    if (client_form_) input.client = client_form_->ContentSize();
  }
  layout_ = LayoutBalloon(input);
  lblTitle.rect = RECT{layout_.title.x, layout_.title.y, layout_.title.x + input.title.cx,
                       layout_.title.y + input.title.cy};
  lblText.rect = RECT{layout_.text.x, layout_.text.y, layout_.text.x + input.text.cx,
                      layout_.text.y + input.text.cy};
  imgIcon = RECT{layout_.icon.x, layout_.icon.y, layout_.icon.x + kBalloonIconSize,
                 layout_.icon.y + kBalloonIconSize};
  imgClose = RECT{layout_.close.x, layout_.close.y, layout_.close.x + kCloseSize.cx,
                  layout_.close.y + kCloseSize.cy};
  SetWindowPos(window_, HWND_TOPMOST, layout_.left, layout_.top, layout_.width, layout_.height,
               SWP_NOACTIVATE);
  if (client_form_) client_form_->Create(window_, layout_.client, layout_.client_width);
  // The window owns the region from here on, so it is not deleted.
  SetWindowRgn(window_, BalloonRegion(layout_), FALSE);

  if (anchor_window_ != nullptr) {
    // Without a module the hook can watch only threads of this process. For another process's
    // window the call fails, hook_ stays null and the balloon does not react to its anchor.
    hook_ = SetWindowsHookExW(WH_CALLWNDPROC, &TSxBalloonForm::AnchorHook, nullptr,
                              GetWindowThreadProcessId(anchor_window_, nullptr));
  }
  Fade(true);
  if (client_form_ && client_form_->WantsFocus()) {
    // Saved before the balloon takes the foreground, since afterwards both would name the
    // balloon's own windows. Close gives them back.
    previous_active_ = GetActiveWindow();
    previous_focus_ = GetFocus();
    SetForegroundWindow(window_);
    SetFocus(client_form_->Handle());
  }
  if (owner_ != nullptr && owner_->OnBalloonShow) owner_->OnBalloonShow();
  // A negative timeout counts as 0, for which the system uses its shortest interval, so the
  // balloon hides almost at once. The timer starts after the fade, which therefore takes nothing
  // from the time shown.
  tmrAutoHideInterval = static_cast<UINT>(std::max(timeout_seconds, 0)) * 1000;
  SetTimer(window_, kAutoHideTimer, tmrAutoHideInterval, nullptr);
}

// Blocks the calling thread while it fades, as it sleeps between the steps without handling
// messages. A window without layering is just shown, and fading it out does nothing.
void TSxBalloonForm::Fade(bool in) {
  if (!blending_) {
    if (in) ShowWindow(window_, SW_SHOWNOACTIVATE);
    return;
  }
  const int step = from_tray_ ? 10 : 13;
  if (in && !fade_) {
    SetLayeredWindowAttributes(window_, 0, alpha_, LWA_ALPHA);
    ShowWindow(window_, SW_SHOWNOACTIVATE);
    return;
  }
  if (in) {
    // Made fully transparent before it is shown, or it would flash at its old opacity.
    SetLayeredWindowAttributes(window_, 0, 0, LWA_ALPHA);
    ShowWindow(window_, SW_SHOWNOACTIVATE);
    for (int alpha = 0; alpha < alpha_;) {
      // The counter is an int, so a step past 255 cannot wrap, and min ends exactly at alpha_.
      // With 255 and a step of 10 it goes 10, 20 up to 250, then 255: 26 steps, at least 130 ms.
      alpha = std::min(alpha + step, static_cast<int>(alpha_));
      SetLayeredWindowAttributes(window_, 0, static_cast<BYTE>(alpha), LWA_ALPHA);
      UpdateWindow(window_);
      Sleep(kFadePauseMs);
    }
    return;
  }
  // Reached whenever the window is layered, so a balloon with an alpha below 255 fades out even if
  // fade_ is false.
  for (int alpha = alpha_; alpha > 0;) {
    alpha = std::max(alpha - step, 0);
    SetLayeredWindowAttributes(window_, 0, static_cast<BYTE>(alpha), LWA_ALPHA);
    UpdateWindow(window_);
    Sleep(kFadePauseMs);
  }
}

void TSxBalloonForm::Close(bool immediate) {
  // The handlers and focus changes below can lead back here; closing_ makes a second call return
  // at once.
  if (closing_ || window_ == nullptr) return;
  closing_ = true;
  KillTimer(window_, kAutoHideTimer);
  if (hook_ != nullptr) {
    UnhookWindowsHookEx(hook_);
    hook_ = nullptr;
  }
  if (!immediate) Fade(false);
  ShowWindow(window_, SW_HIDE);
  if (owner_ != nullptr && owner_->OnBalloonHide) owner_->OnBalloonHide();
  // Set only when the client form took the focus. Either window may have been destroyed since, so
  // each is checked before it gets anything back.
  if (previous_active_ != nullptr && IsWindow(previous_active_)) {
    SetForegroundWindow(previous_active_);
    if (previous_focus_ != nullptr && IsWindow(previous_focus_)) SetFocus(previous_focus_);
  }
  // The client window goes before its parent, while the balloon's window still exists.
  client_form_.reset();
  HWND window = window_;
  // Cleared before the destruction, so that WindowProc sends the last messages to DefWindowProcW
  // and not to this form.
  window_ = nullptr;
  DestroyWindow(window);
  TSxBalloonManager& manager = BalloonManager();
  std::lock_guard lock(manager.lock);
  // Close often runs inside this form's own message handling, so deleting the form here would pull
  // it from under its callers. ShowBalloonWindow frees it at the next show.
  if (manager.open.get() == this) manager.closed = std::move(manager.open);
}

void TSxBalloonForm::UserClick() {
  // The handler runs while the balloon is still visible; the hide event follows from Close.
  if (owner_ != nullptr && owner_->OnBalloonUserClick) owner_->OnBalloonUserClick();
  Close(false);
}

bool TSxBalloonForm::Overlaps(HWND other) const {
  if (other == nullptr || other == window_) return false;
  RECT mine{};
  RECT theirs{};
  RECT common{};
  // If a call fails, its rectangle stays all zero and nothing intersects it, so the answer is
  // false.
  GetWindowRect(window_, &mine);
  GetWindowRect(other, &theirs);
  return IntersectRect(&common, &mine, &theirs) != FALSE;
}

void TSxBalloonForm::SetCloseState(CloseState state) {
  // Mouse moves arrive in great number, and only a real change should repaint. Then just the close
  // picture's area is invalidated.
  if (state == closeState) return;
  closeState = state;
  InvalidateRect(window_, &imgClose, TRUE);
}

void TSxBalloonForm::Paint(HDC dc) {
  RECT client{};
  GetClientRect(window_, &client);
  // Fills the whole area on its own, because WM_ERASEBKGND reports the background as done; that
  // avoids flicker.
  FillRect(dc, &client, GetSysColorBrush(COLOR_INFOBK));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
  if (icon_ != nullptr) {
    DrawIconEx(dc, imgIcon.left, imgIcon.top, icon_, kBalloonIconSize, kBalloonIconSize, 0, nullptr,
               DI_NORMAL);
  }
  HGDIOBJ old = SelectObject(dc, title_font_);
  DrawTextW(dc, lblTitle.text.c_str(), static_cast<int>(lblTitle.text.size()), &lblTitle.rect,
            DT_NOPREFIX | DT_SINGLELINE);
  if (lblText.visible) {
    SelectObject(dc, text_font_);
    DrawTextW(dc, lblText.text.c_str(), static_cast<int>(lblText.text.size()), &lblText.rect,
              DT_NOPREFIX | DT_WORDBREAK | DT_EXPANDTABS);
  }
  SelectObject(dc, old);
  // A picture missing from the program's resources is null and simply not drawn; its area still
  // reacts to clicks.
  if (HICON close = close_pictures_[static_cast<size_t>(closeState)]) {
    DrawIconEx(dc, imgClose.left, imgClose.top, close, kCloseSize.cx, kCloseSize.cy, 0, nullptr,
               DI_NORMAL);
  }
  HRGN frame = BalloonRegion(layout_);
  HBRUSH ink = CreateSolidBrush(GetSysColor(COLOR_INFOTEXT));
  FrameRgn(dc, frame, ink, 1, 1);
  DeleteObject(ink);
  DeleteObject(frame);
}

LRESULT TSxBalloonForm::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  // The casts keep the sign. With the mouse captured, the pointer can be left of or above the
  // window, and 0xFFFE must read as -2, not 65534.
  const POINT point{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window_, &paint);
      Paint(dc);
      EndPaint(window_, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_MOUSEACTIVATE:
      // Keeps itself on top without taking the activation.
      return MA_NOACTIVATE;
    case WM_ACTIVATE:
      // Losing the activation closes the balloon only when the window that gets it would cover or
      // touch the balloon's area.
      if (LOWORD(wparam) == WA_INACTIVE && Overlaps(reinterpret_cast<HWND>(lparam))) {
        PostMessageW(window_, kCloseNow, 0, 0);
      } else if (LOWORD(wparam) != WA_INACTIVE) {
        SetWindowPos(window_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      }
      return 0;
    case WM_ACTIVATEAPP:
      // When the user turns to another program, a balloon at a window closes but one from the tray
      // stays.
      if (!wparam && !from_tray_) PostMessageW(window_, kCloseNow, 0, 0);
      return 0;
    case WM_MOUSEMOVE:
      if (!mouse_tracked_) {
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, window_, 0};
        // The request is used up by one WM_MOUSELEAVE, which clears the flag, so the next move
        // asks again.
        mouse_tracked_ = TrackMouseEvent(&track) != FALSE;
      }
      // A capture means that the press began on the close picture. Dragging off it shows it
      // inactive, and coming back shows it pushed.
      if (GetCapture() == window_) {
        SetCloseState(PtInRect(&imgClose, point) ? CloseState::kPushed : CloseState::kInactive);
      } else {
        SetCloseState(PtInRect(&imgClose, point) ? CloseState::kActive : CloseState::kInactive);
      }
      return 0;
    case WM_MOUSELEAVE:
      mouse_tracked_ = false;
      if (GetCapture() != window_) SetCloseState(CloseState::kInactive);
      return 0;
    case WM_LBUTTONDOWN:
      if (PtInRect(&imgClose, point)) {
        SetCapture(window_);
        SetCloseState(CloseState::kPushed);
      }
      return 0;
    case WM_LBUTTONUP:
      // Releasing outside the close picture cancels the press, and the balloon stays open.
      if (GetCapture() == window_) {
        ReleaseCapture();
        // The close picture closes without the user-click event.
        if (PtInRect(&imgClose, point))
          Close(false);
        else
          SetCloseState(CloseState::kInactive);
        return 0;
      }
      UserClick();
      return 0;
    case WM_TIMER:
      if (wparam == kAutoHideTimer) {
        // A window timer repeats. Without this, a timeout handler that runs a message loop could
        // be called again.
        KillTimer(window_, kAutoHideTimer);
        if (owner_ != nullptr && owner_->OnBalloonTimeout) owner_->OnBalloonTimeout();
        Close(false);
      }
      return 0;
    case kCloseNow:
      Close(true);
      return 0;
    default:
      return DefWindowProcW(window_, message, wparam, lparam);
  }
}

LRESULT CALLBACK TSxBalloonForm::WindowProc(HWND window, UINT message, WPARAM wparam,
                                            LPARAM lparam) {
  auto* self = reinterpret_cast<TSxBalloonForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Covers creation, before the pointer is set, and destruction, when Close has cleared window_.
  if (self == nullptr || self->window_ != window) {
    return DefWindowProcW(window, message, wparam, lparam);
  }
  return self->HandleMessage(message, wparam, lparam);
}

LRESULT CALLBACK TSxBalloonForm::AnchorHook(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HC_ACTION) {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lparam);
    TSxBalloonManager& manager = BalloonManager();
    // A hook procedure receives no context pointer, so it finds the form through the manager.
    TSxBalloonForm* balloon = manager.open.get();
    if (balloon != nullptr && balloon->window_ != nullptr &&
        call->hwnd == balloon->anchor_window_) {
      bool close = false;
      switch (call->message) {
        case WM_DESTROY:
        case WM_SIZE:
        case WM_CLOSE:
        case WM_MOVE:
          close = true;
          break;
        case WM_SYSCOMMAND:
          // The system uses the low four bits of the command for itself: 0xF022 has to count as
          // SC_MINIMIZE, 0xF020.
          close = (call->wParam & 0xFFF0) == SC_MINIMIZE;
          break;
        case WM_ACTIVATE:
          close = LOWORD(call->wParam) == WA_INACTIVE &&
                  balloon->Overlaps(reinterpret_cast<HWND>(call->lParam));
          break;
        default:
          break;
      }
      // The hook runs inside the anchor's message: the balloon closes from its own queue.
      if (close) PostMessageW(balloon->window_, kCloseNow, 0, 0);
    }
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

void ShowBalloonWindow(const std::string& title, const std::string& text, TSxTrayIconInfoFlags kind,
                       TSxTrayIcon* owner, HICON icon,
                       const TSxBalloonClientFormClass& client_form_class, bool fade, BYTE alpha,
                       int timeout_seconds, const RECT& anchor) {
  TSxBalloonManager& manager = BalloonManager();
  std::lock_guard lock(manager.lock);
  // The form closed last is freed here, outside its own methods.
  manager.closed.reset();
  // An open balloon is neither replaced nor queued behind: the new request is dropped without
  // notice.
  if (manager.open) return;
  HWND anchor_window = nullptr;
  bool from_tray = true;
  if (!IsEmpty(anchor)) {
    // The middle of the anchor decides both which dialog the balloon follows and whether it counts
    // as a tray balloon. Edges from 100 to 120 give 110.
    const POINT centre{(anchor.left + anchor.right) / 2, (anchor.top + anchor.bottom) / 2};
    anchor_window = AnchorWindowAt(centre);
    from_tray = IsPointInTray(centre);
  }
  manager.open = std::make_unique<TSxBalloonForm>();
  manager.open->Open(title, text, kind, owner, icon, client_form_class, fade, alpha,
                     timeout_seconds, anchor, anchor_window, from_tray);
  // A handler that closes the balloon during Open has already emptied manager.open, hence the
  // first test. A form that got no window is dropped, so that it does not block later balloons.
  if (manager.open && manager.open->Handle() == nullptr) manager.open.reset();
}

void ShowBalloonAt(const std::string& title, const std::string& text, TSxTrayIconInfoFlags kind,
                   HICON icon, const TSxBalloonClientFormClass& client_form_class, bool fade,
                   BYTE alpha, int timeout_seconds, const BalloonAnchor& anchor) {
  RECT rect{};
  TSxTrayIcon* owner = nullptr;
  // The tray icon wins over the window and the window over the bounds. With none of them the
  // rectangle stays empty and ShowBalloonWindow assumes the tray. Only a tray icon becomes the
  // owner that receives the events.
  if (anchor.tray != nullptr) {
    ShowAutoHideTaskbar();
    GetTrayIconRect(anchor.tray->Window(), anchor.tray->IconId(), rect, false);
    owner = anchor.tray;
  } else if (anchor.window != nullptr) {
    GetWindowRect(anchor.window, &rect);
  } else if (anchor.bounds) {
    rect = *anchor.bounds;
  }
  ShowBalloonWindow(title, text, kind, owner, icon, client_form_class, fade, alpha, timeout_seconds,
                    rect);
}

void CloseBalloons(bool immediate) {
  TSxBalloonManager& manager = BalloonManager();
  // Close takes this lock again on the same thread, so it must be one that allows nested locking.
  std::lock_guard lock(manager.lock);
  if (manager.open) manager.open->Close(immediate);
  // Normally empty already, since Close has moved the form; this drops a form for which Close
  // returned early.
  manager.open.reset();
  MSG message;
  // Removes close requests still waiting for any window of this thread. The filter lets no other
  // message through, so the rest of the queue is untouched.
  while (PeekMessageW(&message, nullptr, kCloseNow, kCloseNow, PM_REMOVE)) {
  }
}

}  // namespace platform
