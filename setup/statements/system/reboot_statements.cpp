#include <string>

#include "setup/debug_log/debug_log.h"
#include "setup/statements/system/system_statement_handlers.h"
#include "setup/system/module_paths.h"
#include "setup/system/process_control.h"
#include "setup/system/registry_writers.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

constexpr char kRunOnceKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce\\";
constexpr char kRunKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run\\";

// Restarts the computer and ends the run. The system's answer only goes to the debug log: the
// run ends either way.
void Reboot(ScriptRun& run) {
  SetPrivilege(run.ctx.seams, "SeShutdownPrivilege", true);
  if (!run.ctx.seams.processes->RequestReboot()) {
    run.ctx.Log.Write("The system refused to restart the computer");
  }
  run.ended = true;
}

// The command that starts this setup again: the package given with /m= or the setup program,
// quoted, then the command-line text.
std::string ResumeCommand(RunContext& ctx) {
  const std::string program =
      ctx.PackagePath.empty() ? ParamStrSafe(ctx.seams, 0) : ctx.PackagePath;
  std::string command = "\"" + program + "\"";
  const std::string arguments = GetVariable(ctx.VariableStore, "CMDLINE");
  if (!arguments.empty()) command += " " + arguments;
  return command;
}

// The 8 characters of the product code after its opening brace.
std::string ResumeValueName(const CompiledScript& script) {
  const std::string& code = script.ProductCode;
  return code.size() > 1 ? code.substr(1, 8) : std::string();
}

void RebootWithEntry(ScriptRun& run, const char* key) {
  RunContext& ctx = run.ctx;
  const platform::RootKey root = TextToBool(GetVariable(ctx.VariableStore, "ALLUSERS"))
                                     ? platform::RootKey::kLocalMachine
                                     : platform::RootKey::kCurrentUser;
  uint32_t error = 0;
  if (!RegWriteString(*ctx.seams.registry, ctx.Views.RegistryViewFlag, root, key,
                      ResumeValueName(ctx.Script), error, ResumeCommand(ctx))) {
    ctx.Log.Write("The resume entry could not be written: error " + std::to_string(error));
  }
  Reboot(run);
}

}  // namespace

void StatementRebootComputer(ScriptRun& run) { Reboot(run); }
void StatementRebootAndResume(ScriptRun& run) { RebootWithEntry(run, kRunOnceKey); }
void StatementRebootAndLogin(ScriptRun& run) { RebootWithEntry(run, kRunKey); }

}  // namespace qex
