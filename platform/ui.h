#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/window_handle.h"

namespace platform {

// A top-level window of any program: its class name and title.
struct TopLevelWindow {
  WindowHandle handle = 0;
  std::string class_name;
  std::string title;
};

// What the engine asks of the user and the input devices.
class Ui {
 public:
  virtual ~Ui() = default;

  // The shell's folder picker for file-system folders (new dialog style), limited to `root`
  // unless it is empty. The picked folder (its 8.3 form when the ANSI path cannot hold it);
  // nullopt when the user cancels.
  virtual std::optional<std::string> BrowseForFolder(const std::string& title,
                                                     const std::string& root,
                                                     WindowHandle owner) = 0;
  // The key (a virtual-key code) is held down.
  virtual bool IsKeyDown(int virtual_key) = 0;
  // Stops the window from being redrawn until UnlockWindowUpdate; only one window can be locked
  // at a time. False when the system refuses.
  virtual bool LockWindowUpdate(WindowHandle window) = 0;
  virtual void UnlockWindowUpdate() = 0;
  // Handles the window messages waiting in the calling thread's queue, then returns. A quit
  // message ends it and stays for the loop of the program's entry (see QuitRequested).
  virtual void ProcessMessages() = 0;

  // The main thread's wait: handles one message of the program's windows (timer ticks included),
  // waiting for one when none is queued. A wake-up ends the wait without a message; a quit
  // message is left for the loop of the program's entry.
  virtual void HandleOneMessage() = 0;
  // A quit message was seen by the message handling: the program is asked to end, and a window
  // that waits for the user will get no answer any more.
  virtual bool QuitRequested() = 0;
  // The message handling gives the keyboard messages of a top-level window for which
  // `takes_dialog_keys` holds to its dialog keyboard handling first (Tab and the arrows move the
  // focus, Enter and Esc press the default and cancel buttons). Replaces the test set before; an
  // empty one ends it.
  virtual void SetDialogKeys(std::function<bool(WindowHandle window)> takes_dialog_keys) = 0;
  // Any thread: ends the main thread's wait in HandleOneMessage (now, or the next one).
  virtual void WakeMainThread() = 0;
  // Timers of the hidden service window; `tick` runs on the main thread inside HandleOneMessage.
  // Starting a running timer keeps its period.
  virtual void StartTimer(int id, uint32_t interval_ms, std::function<void()> tick) = 0;
  virtual void StopTimer(int id) = 0;
  // The children of the desktop window in z-order.
  virtual std::vector<TopLevelWindow> TopLevelWindows() = 0;
  // Posts WM_CANCELMODE and then WM_CLOSE to a window; does not wait.
  virtual void PostCloseRequest(WindowHandle window) = 0;
  // Tells every top-level window that a system setting changed (WM_SETTINGCHANGE with the
  // setting's name, e.g. "Environment"), waiting at most `timeout_ms` for each window and not
  // for a hung one. False when the broadcast failed or timed out.
  virtual bool BroadcastSettingChange(const std::string& setting, uint32_t timeout_ms) = 0;
};

}  // namespace platform
