#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "setup/native/native_actions.h"
#include "setup/native/testing/native_test_run.h"

namespace qex {

// Gives the run's script statement `number` (1-based) with the parameters `params` (parameter 1
// first), so that an action's description reads them as the engine does.
void SetTestStatement(RunContext& ctx, int number, const std::vector<std::string>& params);

// Adds a statement with its parameters (parameter 1 first) to the run's script; its 1-based
// number, for the spooler.
int AddActionStatement(RunContext& ctx, const std::vector<std::string>& params);

// A fake machine with the engine's actions, on which tests perform statements and undo them.
struct NativeActionMachine {
  NativeActionMachine();

  // Performs statement 1 as `action` with `params` and the description prefix `prefix` at once
  // in `run` (after `prepare`); true when the action ran to its end. With `rollback` the run
  // rolls back afterwards.
  bool Perform(NativeTestRun& run, const std::string& action,
               const std::vector<std::string>& params, const std::vector<std::string>& prefix = {},
               bool rollback = false);
  // The same in a new silent run.
  bool Perform(const std::string& action, const std::vector<std::string>& params,
               const std::vector<std::string>& prefix = {}, bool rollback = false);
  // Undoes every change the logs hold, in a new run.
  void Uninstall();

  platform::FakePlatform fake;
  NativeActionTable table;
  // Sets up each run before its action (data folder, header list, variables).
  std::function<void(NativeTestRun&)> prepare;
  // What the last run left: its change-log entries, NATIVE_PROGRESS, the restart flag.
  std::vector<NativeLogEntry> entries;
  std::string progress;
  bool reboot_needed = false;
};

// One case of an action's tests: the machine before, the install, and what it must have done.
struct ActionCase {
  std::function<void(platform::FakePlatform&)> prepare;
  std::function<void(NativeTestRun&)> install;
  std::function<void(platform::FakePlatform&)> check;
  // The undo puts everything back (false: the install made changes that are not undone).
  bool undone = true;
};

// Runs the case twice on fresh machines: installs, checks, and undoes the install by a rollback
// of the run, then by an uninstall in a later run; each undo must leave the machine as it was
// before (or as installed, for a case not undone).
void RunInstallAndUndo(const ActionCase& action_case);

}  // namespace qex
