/*
 * Sets up a native engine run on a fake machine and captures the machine's state for comparison. A
 * test can take a snapshot, let a run install and undo, and compare a second snapshot with the
 * first. The run object ties context, worker runtime, scripted prompts and statement weights to
 * the engine, and several runs can share one fake machine to act as successive setups.
 */
#include "setup/native/testing/native_test_run.h"

#include <cstdint>
#include <map>

#include "setup/native/native_weights.h"
#include "setup/variables/predefined_variables.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

// This is a plain prefix test: it covers the cache folder itself and also any sibling whose name
// starts the same way.
bool InCache(const std::string& path) { return path.starts_with("C:\\Cache"); }

}  // namespace

StatementCatalogue NativeTestStatements() {
  constexpr StatementFamily kInstall = StatementFamily::kInstall;
  StatementCatalogue statements;
  for (const auto& [name, weight] :
       std::map<std::string, int64_t>{{"Write Registry", kNativeWriteRegistryWeight},
                                      {"Create File Type", kNativeFileTypeWeight},
                                      {"Create Shortcut", kNativeShortcutWeight},
                                      {"Create Folder", kNativeCreateFolderWeight},
                                      {"Delete Files", kNativeDeleteFilesWeight},
                                      {"Edit INI File", kNativeEditIniWeight},
                                      {"Control Service", kNativeControlServiceWeight},
                                      {"Set Environment", kNativeSetEnvironmentWeight},
                                      {"Create ODBC DSN", kNativeDataSourceWeight}}) {
    // The weight declared here is what a queued statement adds to the total, so it should match
    // what the action reports when performed.
    statements.DeclarePending(name, kInstall, {.spool_weight = weight});
  }
  return statements;
}

MachineState Snapshot(platform::FakePlatform& fake) {
  MachineState state;
  for (const auto& [path, bytes] : fake.file_system.files) {
    // Cache files are left out because logs and backups there differ between runs even when the
    // undo put everything else back.
    if (!InCache(path)) state.files[path] = bytes;
  }
  for (const std::string& folder : fake.file_system.folders) {
    if (!InCache(folder)) state.folders.insert(folder);
  }
  state.registry = fake.registry.Dump();
  return state;
}

// GoogleTest finds this function by its name and argument type and uses it to show both states
// when a comparison fails.
void PrintTo(const MachineState& state, std::ostream* out) {
  for (const auto& [path, bytes] : state.files) *out << path << "=" << bytes << "\n";
  for (const std::string& folder : state.folders) *out << folder << "\\\n";
  for (const std::string& line : state.registry) *out << line << "\n";
}

NativeTestRun::NativeTestRun(platform::FakePlatform& fake, const NativeActionTable& table,
                             bool silent)
    : ctx(fake.Seams()), runtime(ctx), engine(ctx, runtime, table, prompts, statements) {
  // The reserved variables come first, so a name that is also in the list below ends with the
  // test's value.
  SetReservedVariables(ctx);
  for (const auto& [name, value] :
       std::map<std::string, std::string>{{"NATIVE_ENGINE", "TRUE"},
                                          {"NATIVE_LOGGING", ""},
                                          {"NATIVE_ROLLBACK", "TRUE"},
                                          {"NATIVE_ERROR", "PROMPT"},
                                          {"NATIVE_OVERWRITE", "ALWAYS"},
                                          {"NATIVE_OVERWRITE_OLDER", "FALSE"},
                                          {"NATIVE_PROGRESS", "0"},
                                          {"DELAYUNTIL_APPLYCHANGES", "FALSE"},
                                          {"OVERRIDECACHE", "C:\\Cache\\"},
                                          {"ALLUSERS", "TRUE"},
                                          {"ABORTONERROR", "FALSE"},
                                          {"ABORTEDONERROR", "FALSE"}}) {
    SetVariable(ctx, name, value, "Test");
  }
  ctx.Script.PackageCode = "{PKG}";
  ctx.Script.ProductCode = "{PROD}";
  ctx.SilentMode = silent;
}

}  // namespace qex
