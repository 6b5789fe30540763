#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "setup/context/run_context.h"
#include "setup/native/native_actions.h"
#include "setup/native/testing/native_test_run.h"

namespace qex {

// Adds a statement with its parameters (parameter 1 first) to the run's script; its 1-based
// number, for the spooler.
int AddActionStatement(RunContext& ctx, const std::vector<std::string>& params);

// One case of an action's tests: the machine before, the install, and what it must have done.
struct ActionCase {
  std::function<void(platform::FakePlatform&)> prepare;
  std::function<void(NativeTestRun&)> install;
  std::function<void(platform::FakePlatform&)> check;
  // The undo puts everything back (false: the install made changes that are not undone).
  bool undone = true;
};

// Runs the case twice on fresh machines with every action of the engine: installs, checks, and
// undoes the install by a rollback of the run, then by an uninstall in a later run; each undo
// must leave the machine as it was before (or as installed, for a case not undone).
void RunInstallAndUndo(const ActionCase& action_case);

}  // namespace qex
