#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "setup/engine/script_host.h"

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
  // Answers "next" when the queue is empty.
  int DisplayDialog(int statement_index) override {
    calls.push_back("DisplayDialog " + std::to_string(statement_index));
    if (dialog_results.empty()) return 6;
    const int result = dialog_results.front();
    dialog_results.pop_front();
    return result;
  }
  void HideTrayIcon() override { calls.push_back("HideTrayIcon"); }
  void FreeDialogs() override { calls.push_back("FreeDialogs"); }
  void CloseTextFile() override { calls.push_back("CloseTextFile"); }
  void RunPlugInStatement(int statement_index) override {
    calls.push_back("RunPlugInStatement " + std::to_string(statement_index));
    if (plug_in) plug_in(statement_index);
  }
  std::string EngineCacheRoot(bool all_users) override {
    return all_users ? all_users_cache_root : user_cache_root;
  }
  std::string UninstallCommand(const std::string& title, bool all_users) override {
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
  void KeepInstallerCache(const std::string& cache_folder, const std::string& selections_file,
                          bool full_save) override {
    calls.push_back("KeepInstallerCache " + cache_folder + " " + selections_file +
                    (full_save ? " full" : " update"));
  }
  void DeleteSupportFolder() override { calls.push_back("DeleteSupportFolder"); }

  bool Called(const std::string& call) const {
    for (const std::string& made : calls) {
      if (made == call) return true;
    }
    return false;
  }

  std::vector<std::string> calls;
  int pumps = 0;
  bool dialog_shown = false;
  std::deque<int> dialog_results;
  std::function<void(int)> plug_in;
  std::string all_users_cache_root = "C:\\ProgramData\\Ostwick\\";
  std::string user_cache_root = "C:\\Users\\u\\AppData\\Local\\Ostwick\\";
  std::string uninstall_command;
  bool cache_folder_ok = true;
  bool language_loads = true;
};

}  // namespace qex
