#include "platform/win32/win32_taskbar.h"

#include "platform/win32/wide_text.h"

namespace platform {

Win32Taskbar::~Win32Taskbar() {
  list_.reset();
  if (com_initialized_) CoUninitialize();
}

bool Win32Taskbar::Ready() {
  if (list_) return true;
  if (!com_initialized_) {
    com_initialized_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  }
  if (FAILED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3,
                              reinterpret_cast<void**>(list_.put())))) {
    return false;
  }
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
    list_->SetOverlayIcon(hwnd, overlay_icon, ToWide(description).c_str());
  } else {
    list_->SetOverlayIcon(hwnd, nullptr, nullptr);
  }
}

void Win32Taskbar::SetProgressState(WindowHandle window, TaskbarProgress state) {
  if (!list_) return;
  list_->SetProgressState(reinterpret_cast<HWND>(window), static_cast<TBPFLAG>(state));
}

void Win32Taskbar::SetProgressValue(WindowHandle window, uint64_t completed, uint64_t total) {
  if (!list_) return;
  list_->SetProgressValue(reinterpret_cast<HWND>(window), completed, total);
}

}  // namespace platform
