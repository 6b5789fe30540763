#pragma once

#include <windows.h>

#include <functional>
#include <map>

#include "platform/ui.h"
#include "platform/win32/handle.h"

namespace platform {

class Win32Ui : public Ui {
 public:
  Win32Ui();
  Win32Ui(const Win32Ui&) = delete;
  Win32Ui& operator=(const Win32Ui&) = delete;
  ~Win32Ui() override;

  std::optional<std::string> BrowseForFolder(const std::string& title, const std::string& root,
                                             WindowHandle owner) override;
  bool IsKeyDown(int virtual_key) override;
  bool LockWindowUpdate(WindowHandle window) override;
  void UnlockWindowUpdate() override;
  void ProcessMessages() override;
  void HandleOneMessage() override;
  bool QuitRequested() override { return quit_requested_; }
  void SetDialogKeys(std::function<bool(WindowHandle window)> takes_dialog_keys) override;
  void WakeMainThread() override;
  void StartTimer(int id, uint32_t interval_ms, std::function<void()> tick) override;
  void StopTimer(int id) override;
  std::vector<TopLevelWindow> TopLevelWindows() override;
  void PostCloseRequest(WindowHandle window) override;
  bool BroadcastSettingChange(const std::string& setting, uint32_t timeout_ms) override;

 private:
  static LRESULT CALLBACK ServiceWindowProc(HWND window, UINT message, WPARAM wparam,
                                            LPARAM lparam);
  // The hidden message-only window that owns the timers, made on first use (main thread).
  HWND ServiceWindow();
  // Hands one message taken from the queue to its window; a quit message is put back instead.
  void Dispatch(MSG& message);

  // Auto-reset: a wake-up given while the main thread does not wait ends its next wait.
  Handle wake_event_;
  HWND service_window_ = nullptr;
  std::map<UINT_PTR, std::function<void()>> timers_;
  std::function<bool(WindowHandle)> takes_dialog_keys_;
  bool quit_requested_ = false;
};

}  // namespace platform
