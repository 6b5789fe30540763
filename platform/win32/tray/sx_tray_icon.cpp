/*
 * Keeps one icon in the notification area and turns what the shell reports about it into calls of
 * the owner's handlers. The setters of icon, tip and title store their value and, while the icon
 * is active, send the record again, rebuilt from the fields. Callbacks arrive at the hidden window
 * and go from WindowProc through HandleMessage to HandleCallback, which tracks the pressed buttons
 * and picks the handler. Balloons take one of two ways: a NIF_INFO change of the icon, or a
 * balloon window anchored to it. Calls to the shell pass through NotifyIcon, where the owner may
 * ask for a retry.
 */
#include "platform/win32/tray/sx_tray_icon.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/win32/owner_window.h"
#include "platform/win32/tray/sx_tools.h"
#include "platform/win32/wide_text.h"

namespace platform {
namespace {

// The Windows 2000 layout of the shell's record.
constexpr DWORD kNotifyDataSize = NOTIFYICONDATAA_V2_SIZE;
// The three record limits are one less than the fields szTip (128), szInfo (256) and szInfoTitle
// (64), which leaves room for the terminator.
constexpr size_t kTipChars = 127;
constexpr size_t kInfoChars = 255;
constexpr size_t kTitleChars = 63;
constexpr size_t kOwnWindowTextLength = 255;

// Takes the smallest of the text's length, `most` and the array size less one, so the terminator
// always lands inside the array. A 70-byte title for a 64-byte field gives 63 bytes and a
// terminator at index 63.
template <size_t N>
void CopyCut(char (&target)[N], const std::string& text, size_t most) {
  const size_t length = std::min({text.size(), most, N - 1});
  std::memcpy(target, text.data(), length);
  target[length] = '\0';
}

// GetKeyState sets the top bit of its SHORT while a key is down, hence the tests for a negative
// value.
UINT ShiftState() {
  UINT state = 0;
  if (GetKeyState(VK_SHIFT) < 0) state |= MK_SHIFT;
  if (GetKeyState(VK_CONTROL) < 0) state |= MK_CONTROL;
  if (GetKeyState(VK_MENU) < 0) state |= 0x20;  // Alt: no MK_ bit of its own
  return state;
}

POINT CursorPoint() {
  POINT point{};
  GetCursorPos(&point);
  return point;
}

// Windows 95, 98, Me and NT 4 have major version 4.
bool MajorVersionBelow5() { return !IsNTVersion(5, 0, true); }

// The bytes a stream holds from where it stands; nullopt when it cannot be read.
std::optional<std::vector<BYTE>> ReadStream(IStream& stream) {
  constexpr ULONG kChunk = 4096;
  // Far beyond any icon file: a stream without end is not read for ever.
  constexpr size_t kMostBytes = 16 * 1024 * 1024;
  std::vector<BYTE> bytes;
  for (;;) {
    const size_t start = bytes.size();
    bytes.resize(start + kChunk);
    ULONG read = 0;
    const HRESULT result = stream.Read(bytes.data() + start, kChunk, &read);
    // Drops the unfilled rest of the chunk, so the next round appends directly after the bytes
    // really read.
    bytes.resize(start + read);
    if (FAILED(result)) return std::nullopt;
    // A short read alone does not end the loop, since a stream may deliver in pieces; only S_FALSE
    // or a read of nothing counts as the end.
    if (read == 0 || result == S_FALSE) return bytes;
    if (bytes.size() > kMostBytes) return std::nullopt;
  }
}

// Little-endian, as icon files are: the bytes 34 12 give 0x1234. There is no bounds check, so the
// caller must have made sure that `at + 1` is inside.
uint16_t Word(const std::vector<BYTE>& bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

uint32_t DoubleWord(const std::vector<BYTE>& bytes, size_t at) {
  return Word(bytes, at) | static_cast<uint32_t>(Word(bytes, at + 2)) << 16;
}

// The icon of an icon file (its header, a directory of images, the images): the image of the
// notification area's icon size, else the first; nullptr when the bytes are no icon file.
HICON IconFromFile(const std::vector<BYTE>& bytes) {
  constexpr size_t kHeader = 6;
  constexpr size_t kEntry = 16;
  constexpr uint16_t kIconType = 1;
  if (bytes.size() < kHeader || Word(bytes, 0) != 0 || Word(bytes, 2) != kIconType) return nullptr;
  const size_t count = Word(bytes, 4);
  // The whole directory must be present before an entry is read: two images need 6 + 2 * 16 = 38
  // bytes.
  if (count == 0 || bytes.size() < kHeader + count * kEntry) return nullptr;
  const int wanted = GetSystemMetrics(SM_CXSMICON);
  size_t chosen = 0;
  for (size_t i = 0; i < count; ++i) {
    // A width of 0 stands for 256.
    const int width = bytes[kHeader + i * kEntry] == 0 ? 256 : bytes[kHeader + i * kEntry];
    // Only the width is compared, and the first match wins; without one, `chosen` stays 0.
    if (width == wanted) {
      chosen = i;
      break;
    }
  }
  const size_t entry = kHeader + chosen * kEntry;
  // An entry holds the image's byte count at 8 and its offset from the start of the file at 12.
  // For the second image the entry starts at 22, so they are read at 30 and 34.
  const uint32_t size = DoubleWord(bytes, entry + 8);
  const uint32_t offset = DoubleWord(bytes, entry + 12);
  // The offset is tested first so that the subtraction cannot wrap; adding offset and size instead
  // could overflow 32 bits.
  if (size == 0 || offset > bytes.size() || size > bytes.size() - offset) return nullptr;
  const int width = bytes[entry] == 0 ? 256 : bytes[entry];
  const int height = bytes[entry + 1] == 0 ? 256 : bytes[entry + 1];
  constexpr DWORD kIconFormatVersion = 0x00030000;
  return CreateIconFromResourceEx(const_cast<BYTE*>(bytes.data() + offset), size, TRUE,
                                  kIconFormatVersion, width, height, LR_DEFAULTCOLOR);
}

}  // namespace

// The window comes first because its handle, together with kIconId, is how the shell tells this
// icon from others.
TSxTrayIcon::TSxTrayIcon() {
  window_ = CreateOwnerWindow(L"TSxTrayIconWindow", &TSxTrayIcon::WindowProc, this, false);
  taskbar_created_ = RegisterWindowMessageW(L"TaskbarCreated");
  data_.cbSize = kNotifyDataSize;
  data_.uID = kIconId;
}

TSxTrayIcon::~TSxTrayIcon() {
  // An open balloon may call back into its owner: it goes first.
  CloseBalloons(true);
  // The icon must go while the window still exists, as the record names it by that window. Inside
  // a destructor the virtual call runs this class's DeleteIcon, not an override.
  if (active_) DeleteIcon();
  if (window_ != nullptr) DestroyWindow(window_);
  if (icon_ != nullptr) DestroyIcon(icon_);
}

void TSxTrayIcon::SetIcon(HICON icon) {
  // Copied before the old icon is destroyed, so passing the handle that Icon() returned works too.
  // The caller keeps its own handle; a null icon clears the current one.
  HICON copy = icon != nullptr ? CopyIcon(icon) : nullptr;
  if (icon_ != nullptr) DestroyIcon(icon_);
  icon_ = copy;
  if (active_) ModifyIcon();
}

// Hands out the pointer without AddRef, as the count is a constant 1 and does not govern the
// object's life.
HRESULT TSxTrayIcon::QueryInterface(REFIID iid, void** object) {
  if (object == nullptr) return E_POINTER;
  if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_ISxTrayIcon)) {
    *object = static_cast<ISxTrayIcon*>(this);
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

HRESULT TSxTrayIcon::Click() {
  if (OnClick) OnClick();
  return S_OK;
}

HRESULT TSxTrayIcon::DblClick() {
  if (PopupMenu != nullptr && OnPopupCommand) {
    const UINT item = GetMenuDefaultItem(PopupMenu, FALSE, 0);
    // GetMenuDefaultItem answers -1 when the menu has no default item; then only OnDblClick runs.
    if (item != static_cast<UINT>(-1)) OnPopupCommand(item);
  }
  if (OnDblClick) OnDblClick();
  return S_OK;
}

HRESULT TSxTrayIcon::get_Active(BOOL* active) {
  if (active == nullptr) return E_POINTER;
  *active = active_ ? TRUE : FALSE;
  return S_OK;
}

HRESULT TSxTrayIcon::put_Active(BOOL active) {
  SetActive(active != FALSE);
  return S_OK;
}

HRESULT TSxTrayIcon::put_Tip(BSTR tip) {
  // The length comes from the BSTR itself, not from a search for a terminator; a null BSTR is an
  // empty tip.
  SetTip(tip == nullptr ? std::string() : ToAnsi(std::wstring_view(tip, SysStringLen(tip))));
  return S_OK;
}

HRESULT TSxTrayIcon::LoadIconFromStream(IStream* stream) {
  if (stream == nullptr) return E_POINTER;
  const std::optional<std::vector<BYTE>> bytes = ReadStream(*stream);
  if (!bytes) return STG_E_READFAULT;
  HICON icon = IconFromFile(*bytes);
  if (icon == nullptr) return HRESULT_FROM_WIN32(ERROR_INVALID_DATA);
  SetIcon(icon);
  // SetIcon has made its own copy, so this handle is still ours to free. On the failure paths
  // above, the previous icon stays in place.
  DestroyIcon(icon);
  return S_OK;
}

HRESULT TSxTrayIcon::get_IconCenter(LONG* x, LONG* y) {
  if (x == nullptr || y == nullptr) return E_POINTER;
  const POINT centre = GetIconCenter();
  *x = centre.x;
  *y = centre.y;
  return S_OK;
}

void TSxTrayIcon::SetActive(bool active) {
  if (active == active_) return;
  // Set before the shell is called and kept even if the call fails, so a later TaskbarCreated
  // message still adds an icon that could not be added now.
  active_ = active;
  if (active) {
    AddIcon();
  } else {
    DeleteIcon();
  }
}

void TSxTrayIcon::SetTip(const std::string& tip) {
  tip_ = tip;
  if (active_) ModifyIcon();
}

void TSxTrayIcon::SetInfoTitle(const std::string& title) {
  if (title == info_title_) return;
  info_title_ = title;
  if (active_) ModifyIcon();
}

// Resets uFlags on each call, because the balloon methods leave NIF_INFO there. It also renews
// hIcon, which after SetIcon would otherwise name a destroyed icon.
void TSxTrayIcon::FillNotifyData() {
  data_.cbSize = kNotifyDataSize;
  data_.hWnd = window_;
  data_.uID = kIconId;
  data_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data_.uCallbackMessage = kCallbackMessage;
  data_.hIcon = icon_;
  CopyCut(data_.szTip, tip_, kTipChars);
}

bool TSxTrayIcon::AddIcon() {
  FillNotifyData();
  return NotifyIcon(NIM_ADD);
}

// Needs no refill: the shell finds the icon by hWnd and uID, which the earlier add has put into
// data_.
bool TSxTrayIcon::DeleteIcon() { return NotifyIcon(NIM_DELETE); }

bool TSxTrayIcon::ModifyIcon() {
  FillNotifyData();
  return NotifyIcon(NIM_MODIFY);
}

// `retry` starts as false in each round, so a handler that does nothing, or no handler, ends the
// loop after one failure.
bool TSxTrayIcon::NotifyIcon(DWORD message) {
  for (;;) {
    if (Shell_NotifyIconA(message, &data_)) return true;
    bool retry = false;
    if (OnFail) OnFail(retry);
    if (!retry) return false;
  }
}

void TSxTrayIcon::ShowBalloon() {
  ShowBalloonEx(InfoText, info_title_, nullptr, TSxBalloonClientFormClass(), InfoFlags);
}

void TSxTrayIcon::ShowBalloonEx(const std::string& text, const std::string& title, HICON icon,
                                const TSxBalloonClientFormClass& client_form_class,
                                TSxTrayIconInfoFlags flags) {
  // The shell's balloon holds at most 255 bytes of text: a text of 255 still goes to the shell,
  // one of 256 gets its own window.
  if (UseOwnInfo || MajorVersionBelow5() || text.size() > kOwnWindowTextLength ||
      client_form_class) {
    // Clears only the shell's balloon, so that it does not stand beside the own window. The window
    // takes its timeout in seconds: 10000 ms becomes 10.
    HideBalloon(false);
    ShowBalloonAt(title, text, flags, icon, client_form_class, FadeEffect, 255, InfoTimeout / 1000,
                  BalloonAnchor{.tray = this, .window = nullptr, .bounds = std::nullopt});
    return;
  }
  HideBalloon(true);
  FillNotifyData();
  switch (flags) {
    case TSxTrayIconInfoFlags::niifError:
      data_.dwInfoFlags = NIIF_ERROR;
      break;
    case TSxTrayIconInfoFlags::niifInfo:
    case TSxTrayIconInfoFlags::niifApplication:
      data_.dwInfoFlags = NIIF_INFO;
      break;
    case TSxTrayIconInfoFlags::niifWarning:
      data_.dwInfoFlags = NIIF_WARNING;
      break;
    case TSxTrayIconInfoFlags::niifNone:
      data_.dwInfoFlags = NIIF_NONE;
      break;
  }
  // Set after FillNotifyData, which has put the icon's flags there; with NIF_INFO alone the change
  // leaves icon, tip and callback as they are.
  data_.uFlags = NIF_INFO;
  CopyCut(data_.szInfo, text, kInfoChars);
  CopyCut(data_.szInfoTitle, title, kTitleChars);
  data_.uTimeout = static_cast<UINT>(InfoTimeout);
  NotifyIcon(NIM_MODIFY);
}

void TSxTrayIcon::HideBalloon(bool close_own_window) {
  if (close_own_window) CloseBalloons(false);
  if (!IsWinNT()) return;
  FillNotifyData();
  data_.uFlags = NIF_INFO;
  // An empty szInfo sent with NIF_INFO is how the shell is told to remove a balloon.
  data_.szInfo[0] = '\0';
  data_.szInfoTitle[0] = '\0';
  data_.uTimeout = static_cast<UINT>(InfoTimeout);
  // Clearing a balloon of an icon the shell does not hold fails harmlessly.
  if (active_) NotifyIcon(NIM_MODIFY);
}

void TSxTrayIcon::PopupMenuAt(int x, int y) {
  if (PopupMenu == nullptr || busy_) return;
  // Without the foreground, the menu would not close when the user clicks elsewhere.
  SetForegroundWindow(window_);
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // TrackPopupMenu runs its own message loop, so another right click can reach PopupMenuAt while
  // the menu is open; the flag turns it away.
  busy_ = true;
  const UINT command = static_cast<UINT>(
      TrackPopupMenu(PopupMenu, TPM_RETURNCMD | TPM_RIGHTBUTTON, x, y, 0, window_, nullptr));
  busy_ = false;
  // With TPM_RETURNCMD the choice is the return value, and 0 means that nothing was chosen. busy_
  // is already cleared, so the handler may open the menu again.
  if (command != 0 && OnPopupCommand) OnPopupCommand(command);
}

RECT TSxTrayIcon::GetIconRect() {
  RECT rect{};
  GetTrayIconRect(window_, kIconId, rect, false);
  return rect;
}

POINT TSxTrayIcon::GetIconCenter() {
  const RECT rect = GetIconRect();
  // The midpoint of the edges: left 100 and right 124 give x = 112.
  return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

void TSxTrayIcon::HandleCallback(UINT mouse_message) {
  const POINT point = CursorPoint();
  const UINT shift = ShiftState();
  switch (mouse_message) {
    case WM_MOUSEMOVE:
      if (OnMouseMove) OnMouseMove(shift, point);
      break;
    case WM_LBUTTONDOWN:
      left_down_ = true;
      if (OnMouseDown) OnMouseDown(MK_LBUTTON, shift, point);
      break;
    case WM_LBUTTONUP:
      // Counts as a click only after a button-down. A double click arrives as down, up, double
      // click, up; the last up finds left_down_ false, so Click runs once and DblClick once.
      if (left_down_) {
        left_down_ = false;
        Click();
      }
      if (OnMouseUp) OnMouseUp(MK_LBUTTON, shift, point);
      break;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
      DblClick();
      break;
    case WM_RBUTTONDOWN:
      right_down_ = true;
      if (OnMouseDown) OnMouseDown(MK_RBUTTON, shift, point);
      break;
    case WM_RBUTTONUP:
      if (right_down_) {
        right_down_ = false;
        // Returns only once the menu has closed, so OnMouseUp comes after the chosen command has
        // run.
        if (PopupMenu != nullptr) PopupMenuAt(point.x, point.y);
      }
      if (OnMouseUp) OnMouseUp(MK_RBUTTON, shift, point);
      break;
    case NIN_BALLOONSHOW:
      if (OnBalloonShow) OnBalloonShow();
      break;
    case NIN_BALLOONHIDE:
      if (OnBalloonHide) OnBalloonHide();
      break;
    case NIN_BALLOONTIMEOUT:
      if (OnBalloonTimeout) OnBalloonTimeout();
      break;
    case NIN_BALLOONUSERCLICK:
      if (OnBalloonUserClick) OnBalloonUserClick();
      break;
    default:
      break;
  }
}

LRESULT TSxTrayIcon::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == kCallbackMessage) {
    HandleCallback(static_cast<UINT>(lparam));
    return 0;
  }
  // RegisterWindowMessageW gives 0 on failure, and 0 is also WM_NULL; the second test keeps such
  // messages from adding the icon again.
  if (message == taskbar_created_ && taskbar_created_ != 0) {
    // A restarted shell has forgotten the icon.
    if (active_) AddIcon();
    return 0;
  }
  return DefWindowProcW(window_, message, wparam, lparam);
}

LRESULT CALLBACK TSxTrayIcon::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* self = reinterpret_cast<TSxTrayIcon*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Messages can arrive during window creation, before the object pointer is stored; they get the
  // default handling.
  if (self == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  return self->HandleMessage(message, wparam, lparam);
}

}  // namespace platform
