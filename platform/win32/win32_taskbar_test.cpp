#include "platform/win32/win32_taskbar.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// The taskbar list is created once and takes the engine's calls for a real window.
TEST(Win32TaskbarTest, CreatedOnFirstUse) {
  Win32Taskbar taskbar;
  ASSERT_TRUE(taskbar.Ready());
  EXPECT_TRUE(taskbar.Ready());
  HWND window = CreateWindowExA(0, "STATIC", "qex", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  WindowHandle handle = reinterpret_cast<WindowHandle>(window);
  taskbar.SetProgressState(handle, TaskbarProgress::kPaused);
  taskbar.SetOverlayIcon(handle, true, "Setup");
  taskbar.SetOverlayIcon(handle, false, "");
  DestroyWindow(window);
}

}  // namespace
}  // namespace platform
