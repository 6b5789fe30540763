/*
 * Draws the start-up windows with plain Win32 calls: an optional splash, then a progress form with
 * picture, text and bar. Showing the forms prepares the window class and font, places the splash
 * first because the form's position depends on it, and fills in the picture last reported as good
 * or bad by a returned text, empty for success. The progress and logo calls work on the control
 * handles stored by that step and do nothing while these are null. Closing destroys the windows
 * before the bitmaps they display, then clears the handles so that forms can be shown again.
 */
#include "setup/qexstub/win32/win32_startup_ui.h"

#include <commctrl.h>

#include <optional>
#include <string>
#include <utility>

#include "platform/win32/common_controls.h"
#include "platform/win32/program_icon.h"
#include "platform/win32/win32_file_system.h"
#include "setup/dialogs/forms/png_image.h"
#include "setup/qexstub/win32/language_chooser_dialog.h"
#include "setup/qexstub/win32/logo_resource.h"
#include "setup/startup/startup_form_placement.h"

namespace qex {
namespace {

constexpr char kFormClass[] = "QexStartupForm";
constexpr int kStartupFormWidth = 369;
constexpr int kStartupFormHeight = 89;
constexpr int kPictureLeft = 16;
constexpr int kPictureTop = 16;
constexpr int kIconSize = 32;

// Splash and progress form share this class. A second object in the same process registers it
// again; that call fails because the class exists, and the windows then use the first
// registration, so the result is not checked.
void RegisterFormClass() {
  WNDCLASSA form{};
  form.lpfnWndProc = DefWindowProcA;
  form.hInstance = GetModuleHandleA(nullptr);
  form.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  form.hIcon = platform::ProgramIcon();
  // A class background may be a system colour index plus one in place of a brush handle; the added
  // one keeps index 0 distinct from a null brush.
  form.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  form.lpszClassName = kFormClass;
  RegisterClassA(&form);
}

// Creates a child control at client coordinates of the parent. WM_SETFONT does not hand over
// ownership, so a font passed here has to outlive the control. With a null font the control keeps
// its default one.
HWND Child(HWND parent, const char* window_class, const char* text, DWORD style, int left, int top,
           int width, int height, HFONT font) {
  HWND child = CreateWindowExA(0, window_class, text, WS_CHILD | style, left, top, width, height,
                               parent, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (child != nullptr && font != nullptr) {
    SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  return child;
}

// Converts the window's edges in screen coordinates to a left, top, width and height.
ScreenRect WindowPlace(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return ScreenRect{r.left, r.top, r.right - r.left, r.bottom - r.top};
}

}  // namespace

Win32StartupUi::Win32StartupUi(bool windows_xp_or_later)
    : windows_xp_or_later_(windows_xp_or_later) {}

// The forms go first because their text controls still use the font.
Win32StartupUi::~Win32StartupUi() {
  CloseStartupForms();
  if (font_ != nullptr) DeleteObject(font_);
}

std::string Win32StartupUi::ShowStartupForms(const std::string& splash_bitmap,
                                             const std::string& caption, const std::string& text,
                                             const std::string& logo_file) {
  PrepareForms();
  HINSTANCE instance = GetModuleHandleA(nullptr);
  const int screen_width = GetSystemMetrics(SM_CXSCREEN);
  const int screen_height = GetSystemMetrics(SM_CYSCREEN);
  // Stays empty unless a splash is really shown. An empty path and a bitmap that cannot be loaded
  // both end here without an error, and the progress form is then placed without regard to a
  // splash.
  std::optional<ScreenRect> splash_place;
  if (!splash_bitmap.empty()) {
    splash_bitmap_ = static_cast<HBITMAP>(
        LoadImageA(nullptr, splash_bitmap.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  }
  if (splash_bitmap_ != nullptr) {
    BITMAP info{};
    GetObjectA(splash_bitmap_, sizeof info, &info);
    ScreenRect place = CentreOnScreen(info.bmWidth, info.bmHeight, screen_width, screen_height);
    // The tool window style keeps the splash out of the taskbar. The window takes exactly the
    // bitmap's size, since WS_POPUP alone has no frame.
    splash_ = CreateWindowExA(WS_EX_TOOLWINDOW, kFormClass, "", WS_POPUP, place.left, place.top,
                              place.width, place.height, nullptr, nullptr, instance, nullptr);
    HWND image = Child(splash_, "STATIC", nullptr, WS_VISIBLE | SS_BITMAP, 0, 0, place.width,
                       place.height, nullptr);
    // The control only borrows the bitmap; splash_bitmap_ stays the owner and is deleted after the
    // window in CloseStartupForms.
    SendMessageA(image, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(splash_bitmap_));
    // Shown without activation, so the splash does not take the input focus.
    ShowWindow(splash_, SW_SHOWNOACTIVATE);
    UpdateWindow(splash_);
    splash_place = WindowPlace(splash_);
  }

  const DWORD style = WS_POPUP | WS_CAPTION | WS_BORDER;
  RECT frame{0, 0, kStartupFormWidth, kStartupFormHeight};
  // Grows the 369 x 89 client area by caption and borders. The rectangle's left and top become
  // negative, hence the subtractions below to get the outer width and height.
  AdjustWindowRectEx(&frame, style, FALSE, 0);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  ScreenRect place = PlaceProgressForm(splash_place, width, height, screen_width, screen_height);
  progress_form_ = CreateWindowExA(0, kFormClass, caption.c_str(), style, place.left, place.top,
                                   width, height, nullptr, nullptr, instance, nullptr);
  std::string logo_problem;
  if (windows_xp_or_later_) {
    logo_ = Child(progress_form_, "STATIC", nullptr, WS_VISIBLE | SS_BITMAP, kPictureLeft,
                  kPictureTop, kIconSize, kIconSize, nullptr);
    // The file is written first and then read back, so the form shows what is on disk. If either
    // step fails, the form still appears, with an empty picture control, and the caller gets the
    // reason.
    logo_problem = WriteLogoResource(logo_file) ? LoadLogo(logo_file)
                                                : "Unable to write the logo " + logo_file;
    // The text ends at 50 + 309 = 359, ten pixels from the right edge. The layout before XP ends
    // at 56 + 297 = 353, sixteen from it.
    Child(progress_form_, "STATIC", text.c_str(), WS_VISIBLE | SS_LEFT, 50, 10, 309, 45, font_);
  } else {
    HWND icon = Child(progress_form_, "STATIC", nullptr, WS_VISIBLE | SS_ICON, kPictureLeft,
                      kPictureTop, kIconSize, kIconSize, nullptr);
    SendMessageA(icon, STM_SETICON, reinterpret_cast<WPARAM>(platform::ProgramIcon()), 0);
    Child(progress_form_, "STATIC", text.c_str(), WS_VISIBLE | SS_LEFT, 56, 16, 297, 33, font_);
  }
  // The bar has a 16 pixel margin on three sides: 16 + 337 = 353 of 369 across, and 56 + 17 = 73
  // of 89 down.
  progress_bar_ =
      Child(progress_form_, PROGRESS_CLASSA, nullptr, WS_VISIBLE, 16, 56, 337, 17, nullptr);
  ShowWindow(progress_form_, SW_SHOWNORMAL);
  Repaint();
  return logo_problem;
}

// An empty result also stands for having no logo control, before XP or with no form open, so
// callers need not tell these cases apart.
std::string Win32StartupUi::ReloadLogo(const std::string& logo_file) {
  if (logo_ == nullptr) return {};
  std::string problem = LoadLogo(logo_file);
  Repaint();
  return problem;
}

// Shows the PNG picture of `logo_file`, blended onto the form's colour, in the logo's control
// sized to the picture. A file that cannot be shown leaves the picture as it was.
std::string Win32StartupUi::LoadLogo(const std::string& logo_file) {
  // Each check returns before the control is touched, which is what keeps the earlier picture on a
  // failure.
  std::optional<std::string> bytes = platform::Win32FileSystem().ReadFile(logo_file);
  if (!bytes) return "Unable to read the logo " + logo_file;
  if (!IsPng(*bytes)) return "The logo " + logo_file + " is not a PNG picture";
  GdiBitmap picture;
  try {
    picture = LoadPictureBitmap(*bytes, GetSysColor(COLOR_BTNFACE));
  } catch (const EImageError& error) {
    return "The logo " + logo_file + " is damaged: " + error.what();
  }
  if (!picture) return "Unable to show the logo " + logo_file;
  BITMAP size{};
  GetObjectA(picture.get(), sizeof size, &size);
  // The control must get the new bitmap before the old one is freed by the assignment to
  // logo_bitmap_, or it would hold a deleted handle in between.
  SendMessageA(logo_, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture.get()));
  SetWindowPos(logo_, nullptr, kPictureLeft, kPictureTop, size.bmWidth, size.bmHeight,
               SWP_NOZORDER | SWP_NOACTIVATE);
  // The control has let go of the previous picture; it is freed here.
  logo_bitmap_ = std::move(picture);
  return {};
}

// Sets the range from 0 to maximum and an absolute position. After a call with 2 and 1, one step
// fills the bar.
void Win32StartupUi::SetStartupProgress(int maximum, int position) {
  if (progress_bar_ == nullptr) return;
  SendMessageA(progress_bar_, PBM_SETRANGE32, 0, maximum);
  SendMessageA(progress_bar_, PBM_SETPOS, static_cast<WPARAM>(position), 0);
  Repaint();
}

void Win32StartupUi::StepStartupProgress() {
  if (progress_bar_ == nullptr) return;
  SendMessageA(progress_bar_, PBM_DELTAPOS, 1, 0);
  Repaint();
}

// May be called repeatedly or with nothing open. Destroying the form also destroys its children,
// so the bar and logo handles are only cleared. The font is kept for the next showing.
void Win32StartupUi::CloseStartupForms() {
  if (progress_form_ != nullptr) DestroyWindow(progress_form_);
  if (splash_ != nullptr) DestroyWindow(splash_);
  if (splash_bitmap_ != nullptr) DeleteObject(splash_bitmap_);
  logo_bitmap_.reset(nullptr);
  progress_form_ = splash_ = progress_bar_ = logo_ = nullptr;
  splash_bitmap_ = nullptr;
}

// An owned box disables the progress form while it is open. With no form showing the handle is
// null, so the box has no owner either way.
void Win32StartupUi::ShowError(const std::string& text, const std::string& caption, bool owned) {
  MessageBoxA(owned ? progress_form_ : nullptr, text.c_str(), caption.c_str(), MB_ICONERROR);
}

std::optional<int> Win32StartupUi::ChooseLanguage(const std::vector<std::string>& languages,
                                                  int selected, const LanguageChooserTexts& texts) {
  return ShowLanguageChooser(nullptr, languages, selected, texts, windows_xp_or_later_);
}

// The common controls, the form's class and its font are made ready when a form is first shown,
// never in a run that shows none: loading the controls' library and touching the desktop cost
// more than a silent run takes otherwise.
void Win32StartupUi::PrepareForms() {
  // The font doubles as the mark that preparation is done, so it is created last. It survives
  // CloseStartupForms, and later showings skip this work.
  if (font_ != nullptr) return;
  platform::InitCommonControlClasses(ICC_PROGRESS_CLASS);
  RegisterFormClass();
  // A negative height asks for a character height of 11 pixels without the internal leading, about
  // 8 points at 96 dpi.
  font_ =
      CreateFontA(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Tahoma");
}

// No message loop runs during the start-up: every change is painted at once.
void Win32StartupUi::Repaint() {
  for (HWND window : {progress_form_, splash_}) {
    if (window != nullptr) {
      // RDW_UPDATENOW paints before the call returns, and RDW_ALLCHILDREN includes the text,
      // picture and bar.
      RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
  }
}

}  // namespace qex
