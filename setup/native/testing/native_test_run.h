#pragma once

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "setup/actions/workers/worker_runtime.h"
#include "setup/context/run_context.h"
#include "setup/native/native_actions.h"
#include "setup/native/native_spooler.h"
#include "setup/native/testing/fake_native_prompts.h"
#include "setup/script/statement_catalogue.h"

namespace qex {

// Everything of the fake machine but the engine cache (under C:\Cache), where the logs live:
// what an install changes and its undo must put back.
struct MachineState {
  std::map<std::string, std::string> files;
  std::set<std::string> folders;
  std::vector<std::string> registry;
  bool operator==(const MachineState&) const = default;
};

MachineState Snapshot(platform::FakePlatform& fake);
void PrintTo(const MachineState& state, std::ostream* out);

// The install statements whose native actions weigh the same whatever their work, declared
// with the spool weights their family declares: what the engine reads when it queues them.
StatementCatalogue NativeTestStatements();

// One setup run on a shared fake machine: its context with the native engine's variables set
// (engine cache C:\Cache\, package {PKG}, product {PROD}), worker runtime and engine.
struct NativeTestRun {
  NativeTestRun(platform::FakePlatform& fake, const NativeActionTable& table, bool silent = true);

  StatementCatalogue statements = NativeTestStatements();
  RunContext ctx;
  WorkerRuntime runtime;
  FakeNativePrompts prompts;
  NativeEngine engine;
};

}  // namespace qex
