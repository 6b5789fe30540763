#pragma once

#include <windows.h>
// The shell's declarations need windows.h first.
#include <commctrl.h>
#include <shobjidl.h>

#include "platform/taskbar.h"
#include "platform/win32/com_pointer.h"

namespace platform {

// The shell's taskbar list, created on first use on the thread that shows the dialogs.
class Win32Taskbar : public Taskbar {
 public:
  Win32Taskbar() = default;
  Win32Taskbar(const Win32Taskbar&) = delete;
  Win32Taskbar& operator=(const Win32Taskbar&) = delete;
  ~Win32Taskbar() override;

  bool Ready() override;
  void SetOverlayIcon(WindowHandle window, bool show, const std::string& description) override;
  void SetProgressState(WindowHandle window, TaskbarProgress state) override;
  void SetProgressValue(WindowHandle window, uint64_t completed, uint64_t total) override;
  bool AddThumbBarButton(WindowHandle window, const std::string& tooltip) override;

  // The overlay icon (image 0 of the overlay image list), set where that list is built.
  HICON overlay_icon = nullptr;

 private:
  bool com_initialized_ = false;
  ComPointer<ITaskbarList3> list_;
  // The thumb-bar button's picture (24 x 24), made on first use.
  HIMAGELIST thumb_images_ = nullptr;
};

}  // namespace platform
