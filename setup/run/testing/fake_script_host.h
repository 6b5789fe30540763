#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/window_handle.h"
#include "setup/run/script_host.h"
#include "setup/run/testing/fake_native_install.h"
#include "setup/run/testing/fake_program_workers.h"

namespace qex {

// A scripted host for tests: dialogs answer from a queue, plug-in statements run a test's
// function, and every call is recorded in `calls` as a short text.
class FakeScriptHost : public ScriptHost {
 public:
  void ProcessMessages() override { ++pumps; }
  bool DialogShown() override { return dialog_shown; }
  void ShowProgress(const std::string& text, int position) override {
    calls.push_back("ShowProgress " + text + " " + std::to_string(position));
  }
  void UpdateProgressDialog(const std::string& text, int position) override {
    calls.push_back("UpdateProgressDialog " + text + " " + std::to_string(position));
  }
  void SetProgressPause(bool pause, bool as_error) override {
    calls.push_back(std::string("SetProgressPause ") + (pause ? "pause" : "resume") +
                    (as_error ? " error" : ""));
  }
  // Answers "next" when the queue is empty; a custom answer names `custom_result`. Writes the
  // window into `dialog_window_handle` (when set) as the product host does.
  int DisplayDialog(int statement_index, DialogDisplayMode mode,
                    std::string& custom_result) override {
    calls.push_back("DisplayDialog " + std::to_string(statement_index));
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
    calls.push_back("HideDialog");
    SetDialogWindow(0);
  }
  void HideTrayIcon() override { calls.push_back("HideTrayIcon"); }
  void FreeDialogs() override { calls.push_back("FreeDialogs"); }
  bool RunPlugInStatement(int statement_index) override {
    calls.push_back("RunPlugInStatement " + std::to_string(statement_index));
    if (plug_in) plug_in(statement_index);
    return true;
  }
  std::string EngineCacheRoot(bool all_users) override {
    ++cache_link_queries;
    return all_users ? all_users_cache_root : user_cache_root;
  }
  std::string UninstallCommand(const std::string& title, bool all_users) override {
    ++cache_link_queries;
    return uninstall_command;
  }
  bool TryCacheFolder(const std::string& folder) override {
    calls.push_back("TryCacheFolder " + folder);
    return cache_folder_ok;
  }
  void RunBootstrap() override { calls.push_back("RunBootstrap"); }
  std::string LoadLanguage(const std::string& language) override {
    calls.push_back("LoadLanguage " + language);
    return language_loads ? language : std::string();
  }
  void EmptyCachedMedia(const std::string& package_folder) override {
    calls.push_back("EmptyCachedMedia " + package_folder);
  }
  void DeleteSupportFolder() override { calls.push_back("DeleteSupportFolder"); }
  ProgramWorkers& Programs() override { return programs; }
  NativeInstall& Native() override { return native; }
  void MinimizeToTray() override { calls.push_back("MinimizeToTray"); }
  void RestoreFromTray() override { calls.push_back("RestoreFromTray"); }
  // Raises `media_error` when it is set.
  void PrepareInstallerCache(const std::string& media_folder) override {
    calls.push_back("PrepareInstallerCache " + media_folder);
    if (!media_error.empty()) throw std::runtime_error(media_error);
  }

  int CompileScript(std::string& message) override {
    message = compile_message;
    return compile_result;
  }
  void LoadPinList(const std::string& file) override { prologue_calls.push_back("Pins " + file); }
  bool NativeChangeLogsExist(const std::string&) override { return change_logs; }
  // Records the languages offered; answers with `language_answer`.
  std::optional<int> ChooseLanguage(const std::vector<std::string>& languages,
                                    int selected) override {
    offered_languages = languages;
    if (language_answer == kPreselected) return selected;
    return language_answer;
  }

  bool Called(const std::string& call) const {
    for (const std::string& made : calls) {
      if (made == call) return true;
    }
    return false;
  }

  std::vector<std::string> calls;
  FakeProgramWorkers programs;
  FakeNativeInstall native;
  // The calls of the prologue and the bootstrap (components, selections, pins).
  std::vector<std::string> prologue_calls;
  int pumps = 0;
  bool dialog_shown = false;
  std::deque<int> dialog_results;
  std::string custom_answer;
  std::vector<DialogDisplayMode> display_modes;
  // The run's DialogWindowHandle; the window a modeless display puts there.
  platform::WindowHandle* dialog_window_handle = nullptr;
  platform::WindowHandle modeless_window = 4242;
  std::function<void(int)> plug_in;
  std::string all_users_cache_root = "C:\\ProgramData\\Ostwick\\";
  std::string user_cache_root = "C:\\Users\\u\\AppData\\Local\\Ostwick\\";
  std::string uninstall_command;
  // Calls of EngineCacheRoot and UninstallCommand.
  int cache_link_queries = 0;
  bool cache_folder_ok = true;
  bool language_loads = true;
  bool change_logs = false;
  int compile_result = -1;
  std::string compile_message = "Script compiled successfully";
  // The language chooser's answer: an index, nullopt to cancel, or kPreselected.
  static constexpr int kPreselected = -100;
  std::optional<int> language_answer = kPreselected;
  std::vector<std::string> offered_languages;
  std::string media_error;

 private:
  void SetDialogWindow(platform::WindowHandle window) {
    if (dialog_window_handle != nullptr) *dialog_window_handle = window;
  }
};

}  // namespace qex
