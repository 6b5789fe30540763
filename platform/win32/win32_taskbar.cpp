/*
 * Drives a window's taskbar button through ITaskbarList3: overlay icon, progress and a thumbnail
 * button. Ready must succeed first; until then the setters do nothing and AddThumbBarButton
 * returns false. COM, the interface and the image list are kept between calls and given up in the
 * destructor.
 */
#include "platform/win32/win32_taskbar.h"

#include "platform/win32/common_controls.h"
#include "platform/win32/program_icon.h"
#include "platform/win32/wide_text.h"

namespace platform {

Win32Taskbar::~Win32Taskbar() {
  // The interface must be released before CoUninitialize, after which its code may be unloaded.
  list_.reset();
  if (thumb_images_ != nullptr) DestroyImageList(thumb_images_);
  if (com_initialized_) CoUninitialize();
}

bool Win32Taskbar::Ready() {
  if (list_) return true;
  if (!com_initialized_) {
    // Only a successful call may be balanced by CoUninitialize. If the thread already uses another
    // COM mode this fails, yet COM works there, so creation is still tried.
    com_initialized_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  }
  if (FAILED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3,
                              reinterpret_cast<void**>(list_.put())))) {
    return false;
  }
  // HrInit must precede other calls on the interface. On failure the pointer is dropped, so the
  // next Ready starts afresh.
  if (FAILED(list_->HrInit())) {
    list_.reset();
    return false;
  }
  return true;
}

void Win32Taskbar::SetOverlayIcon(WindowHandle window, bool show, const std::string& description) {
  if (!list_) return;
  HWND hwnd = reinterpret_cast<HWND>(window);
  if (show) {
    // Without an overlay picture of its own the program's icon serves.
    HICON icon = overlay_icon != nullptr ? overlay_icon : SmallProgramIcon();
    list_->SetOverlayIcon(hwnd, icon, ToWide(description).c_str());
  } else {
    list_->SetOverlayIcon(hwnd, nullptr, nullptr);
  }
}

void Win32Taskbar::SetProgressState(WindowHandle window, TaskbarProgress state) {
  if (!list_) return;
  // The cast converts nothing, so TaskbarProgress values must equal the TBPFLAG ones.
  list_->SetProgressState(reinterpret_cast<HWND>(window), static_cast<TBPFLAG>(state));
}

void Win32Taskbar::SetProgressValue(WindowHandle window, uint64_t completed, uint64_t total) {
  if (!list_) return;
  list_->SetProgressValue(reinterpret_cast<HWND>(window), completed, total);
}

bool Win32Taskbar::AddThumbBarButton(WindowHandle window, const std::string& tooltip) {
  if (!list_) return false;
  constexpr int kThumbSize = 24;
  // Built once and shared by later calls, whatever the window.
  if (thumb_images_ == nullptr) {
    thumb_images_ = CreateImageList(kThumbSize, kThumbSize, ILC_COLOR32 | ILC_MASK, 1, 0);
    if (thumb_images_ == nullptr) return false;
    AddIconImage(thumb_images_, ProgramIcon());
  }
  HWND hwnd = reinterpret_cast<HWND>(window);
  // The images go first, as iBitmap 0 below is an index into this list.
  if (FAILED(list_->ThumbBarSetImageList(hwnd, thumb_images_))) return false;
  THUMBBUTTON button{};
  button.dwMask = THB_BITMAP | THB_TOOLTIP | THB_FLAGS;
  button.iId = 0;
  button.iBitmap = 0;
  button.dwFlags = THBF_ENABLED | THBF_DISMISSONCLICK;
  const std::wstring tip = ToWide(tooltip);
  // Cuts a long tooltip to the array's size less one and always ends it with a zero.
  lstrcpynW(button.szTip, tip.c_str(), ARRAYSIZE(button.szTip));
  return SUCCEEDED(list_->ThumbBarAddButtons(hwnd, 1, &button));
}

}  // namespace platform
