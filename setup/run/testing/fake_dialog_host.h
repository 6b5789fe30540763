#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/window_handle.h"
#include "setup/run/dialog_host.h"
#include "setup/text/exceptions.h"

namespace qex {

// Scripted dialogs: modal displays answer from a queue; every call goes to the shared `calls`
// as a short text.
class FakeDialogHost : public DialogHost {
 public:
  explicit FakeDialogHost(std::vector<std::string>& calls) : calls_(calls) {}

  void ProcessMessages() override { ++pumps; }
  bool DialogShown() override { return dialog_shown; }
  void ShowProgress(const std::string& text, int position) override {
    calls_.push_back("ShowProgress " + text + " " + std::to_string(position));
  }
  void UpdateProgressDialog(const std::string& text, int position) override {
    calls_.push_back("UpdateProgressDialog " + text + " " + std::to_string(position));
    if (progress_update_fails) throw Exception("The progress cannot be shown");
  }
  void SetProgressPause(bool pause, bool as_error) override {
    calls_.push_back(std::string("SetProgressPause ") + (pause ? "pause" : "resume") +
                     (as_error ? " error" : ""));
  }
  // Answers "next" when the queue is empty; a custom answer names `custom_result`. Writes the
  // window into `dialog_window_handle` (when set) as the product host does.
  int DisplayDialog(int statement_index, DialogDisplayMode mode,
                    std::string& custom_result) override {
    calls_.push_back("DisplayDialog " + std::to_string(statement_index));
    display_modes.push_back(mode);
    if (mode == DialogDisplayMode::kModeless) {
      SetDialogWindow(modeless_window);
      return 0;
    }
    if (mode == DialogDisplayMode::kModal) SetDialogWindow(0);
    int result = 6;
    if (!dialog_results.empty()) {
      result = dialog_results.front();
      dialog_results.pop_front();
    }
    custom_result = result == 8 ? custom_answer : std::string();
    return result;
  }
  void HideDialog() override {
    calls_.push_back("HideDialog");
    SetDialogWindow(0);
  }
  void FreeDialogs() override { calls_.push_back("FreeDialogs"); }
  void HideTrayIcon() override { calls_.push_back("HideTrayIcon"); }
  TTaskScheduler& TaskScheduler() override {
    if (task_scheduler == nullptr) throw Exception("The test gave the dialog host no scheduler");
    return *task_scheduler;
  }
  void MinimizeToTray() override { calls_.push_back("MinimizeToTray"); }
  void RestoreFromTray() override { calls_.push_back("RestoreFromTray"); }

  int pumps = 0;
  bool dialog_shown = false;
  bool progress_update_fails = false;
  std::deque<int> dialog_results;
  std::string custom_answer;
  std::vector<DialogDisplayMode> display_modes;
  // The run's DialogWindowHandle; the window a modeless display puts there.
  platform::WindowHandle* dialog_window_handle = nullptr;
  platform::WindowHandle modeless_window = 4242;
  // The service form's task scheduler, as the test makes it.
  TTaskScheduler* task_scheduler = nullptr;

 private:
  void SetDialogWindow(platform::WindowHandle window) {
    if (dialog_window_handle != nullptr) *dialog_window_handle = window;
  }

  std::vector<std::string>& calls_;
};

}  // namespace qex
