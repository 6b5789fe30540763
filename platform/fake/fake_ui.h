#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/ui.h"

namespace platform {

// Scripted answers of the user; records what was asked. The main thread's messages are a
// scripted queue on a virtual clock: each HandleOneMessage runs the next scripted message, or
// else takes a wake-up of another thread.
class FakeUi : public Ui {
 public:
  std::optional<std::string> BrowseForFolder(const std::string& title, const std::string& root,
                                             WindowHandle owner) override {
    browse_title = title;
    browse_root = root;
    browse_owner = owner;
    ++browse_count;
    if (!picked_folders.empty()) {
      std::optional<std::string> folder = picked_folders.front();
      picked_folders.pop_front();
      return folder;
    }
    return picked_folder;
  }
  std::vector<TopLevelWindow> TopLevelWindows() override { return windows; }
  void PostCloseRequest(WindowHandle window) override { close_requests.push_back(window); }
  bool BroadcastSettingChange(const std::string& setting, uint32_t timeout_ms) override {
    std::lock_guard lock(mutex_);
    setting_changes.push_back(setting);
    broadcast_timeout_ms = timeout_ms;
    return true;
  }
  bool IsKeyDown(int virtual_key) override { return keys_down.contains(virtual_key); }
  bool LockWindowUpdate(WindowHandle window) override {
    locked_windows.push_back(window);
    if (locked_window != 0 || lock_refused) return false;
    locked_window = window;
    return true;
  }
  void UnlockWindowUpdate() override {
    locked_window = 0;
    ++unlocks;
  }
  void ProcessMessages() override {
    ++message_pumps;
    if (on_process_messages) on_process_messages();
  }

  // A wait with nothing scripted and no wake-up gives up after `wake_timeout` of real time, so a
  // test that would hang fails instead.
  void HandleOneMessage() override {
    std::unique_lock lock(mutex_);
    ++messages_handled;
    if (!messages.empty()) {
      std::function<void()> message = std::move(messages.front());
      messages.pop_front();
      lock.unlock();
      message();
      return;
    }
    if (!woken_.wait_for(lock, wake_timeout, [this] { return pending_wakes_ > 0; })) {
      throw std::runtime_error("FakeUi: the main thread waits for a message that never comes");
    }
    --pending_wakes_;
  }
  bool QuitRequested() override { return quit_requested; }
  void SetDialogKeys(std::function<bool(WindowHandle window)> test) override {
    takes_dialog_keys = std::move(test);
  }
  void WakeMainThread() override {
    {
      std::lock_guard lock(mutex_);
      ++pending_wakes_;
    }
    woken_.notify_all();
  }
  void StartTimer(int id, uint32_t interval_ms, std::function<void()> tick) override {
    if (timers.contains(id)) return;
    timers[id] = Timer{interval_ms, now_ms + interval_ms, std::move(tick)};
    timer_starts.push_back(id);
  }
  void StopTimer(int id) override { timers.erase(id); }

  // Test side, on the main thread: the virtual clock moves on and the timers due meanwhile tick
  // in the order they fall due.
  void AdvanceTime(uint64_t milliseconds) {
    const uint64_t end = now_ms + milliseconds;
    for (;;) {
      auto due = timers.end();
      for (auto it = timers.begin(); it != timers.end(); ++it) {
        if (it->second.due <= end && (due == timers.end() || it->second.due < due->second.due)) {
          due = it;
        }
      }
      if (due == timers.end()) break;
      now_ms = due->second.due;
      due->second.due += due->second.interval;
      std::function<void()> tick = due->second.tick;
      tick();
    }
    now_ms = end;
  }
  // Scripts a message that moves the virtual clock on.
  void QueueTimePassing(uint64_t milliseconds) {
    QueueMessage([this, milliseconds] { AdvanceTime(milliseconds); });
  }
  void QueueMessage(std::function<void()> message) {
    std::lock_guard lock(mutex_);
    messages.push_back(std::move(message));
  }

  struct Timer {
    uint32_t interval = 0;
    uint64_t due = 0;
    std::function<void()> tick;
  };

  std::optional<std::string> picked_folder;
  // Answers of the folder picker before `picked_folder`, in turn; the number of questions.
  std::deque<std::optional<std::string>> picked_folders;
  int browse_count = 0;
  std::string browse_title;
  std::string browse_root;
  WindowHandle browse_owner = 0;
  std::set<int> keys_down;
  // Every window a lock was asked for; the window locked now (0 for none).
  std::vector<WindowHandle> locked_windows;
  WindowHandle locked_window = 0;
  int unlocks = 0;
  bool lock_refused = false;
  int message_pumps = 0;
  // Runs inside ProcessMessages, as a message handler of the application would.
  std::function<void()> on_process_messages;
  // Scripted messages (use QueueMessage while another thread may wake the main thread).
  std::deque<std::function<void()>> messages;
  int messages_handled = 0;
  // A scripted message may set it, as the system's quit message would.
  bool quit_requested = false;
  // The windows whose keyboard goes to the dialog keyboard handling, as last set.
  std::function<bool(WindowHandle)> takes_dialog_keys;
  std::chrono::milliseconds wake_timeout{10000};
  uint64_t now_ms = 0;
  std::map<int, Timer> timers;
  // Every start of a timer that was not running.
  std::vector<int> timer_starts;
  // Top-level windows in z-order, and the windows asked to close.
  std::vector<TopLevelWindow> windows;
  std::vector<WindowHandle> close_requests;
  // The settings broadcast as changed, in order, and the last broadcast's timeout.
  std::vector<std::string> setting_changes;
  uint32_t broadcast_timeout_ms = 0;

 private:
  std::mutex mutex_;
  std::condition_variable woken_;
  int pending_wakes_ = 0;
};

}  // namespace platform
