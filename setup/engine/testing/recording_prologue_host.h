/*
 * Stands in for the engine around the prologue in tests. Commands append a line to one shared
 * list, so a test can check their order across methods; questions return values the test sets
 * beforehand and leave no line. The language chooser keeps its arguments in fields of their own
 * instead.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "setup/engine/prologue_host.h"

namespace qex {

// Records what the prologue asks of the engine around it; answers as the test says.
class RecordingPrologueHost : public PrologueHost {
 public:
  int CompileScript() override { return compile_result; }
  void ClearComponents() override { calls.push_back("ClearComponents"); }
  void DefineComponent(const std::string& name) override { calls.push_back("Define " + name); }
  void LoadFeatureSelections(const std::string& file) override {
    calls.push_back("Selections " + file);
  }
  void SumInstalledSize() override { calls.push_back("SumInstalledSize"); }
  void ClearInstalledSize() override { calls.push_back("ClearInstalledSize"); }
  bool UseAllUsersCache(const std::string&) override { return all_users_cache; }
  void LoadPinList(const std::string& file) override { calls.push_back("Pins " + file); }
  bool NativeChangeLogsExist(const std::string&) override { return change_logs; }
  void QueueInstallerProperty(const std::string& name, const std::string& value) override {
    calls.push_back("Queue " + name + "=" + value);
  }
  std::optional<int> ChooseLanguage(const std::vector<std::string>& languages,
                                    int selected) override {
    offered = languages;
    preselected = selected;
    // The sentinel hands the caller's own index back, so a preselected 2 is answered with 2. A
    // nullopt answer is unequal to it and is returned below as the cancel.
    if (answer == kPreselected) return selected;
    return answer;
  }
  void FinishRun() override { calls.push_back("FinishRun"); }

  int compile_result = -1;
  bool all_users_cache = true;
  bool change_logs = false;
  // The chooser's answer: nullopt cancels; kPreselected takes the preselected entry.
  static constexpr int kPreselected = -100;
  std::optional<int> answer = kPreselected;
  std::vector<std::string> offered;
  // Holds the index of the last chooser call; -1 before the first.
  int preselected = -1;
  std::vector<std::string> calls;
};

}  // namespace qex
