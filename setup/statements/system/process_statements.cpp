/*
 * Carries out the script statements that look for a process, end one, close a program's windows or
 * query a service. Each handler expands its parameters from the variable store and passes them to
 * a system helper; all but the window closing can write their outcome to a variable as text.
 * Ending a process first picks a permitted candidate by name and looks again afterwards, so the
 * result tells what is running and not just whether the call worked.
 */
#include <string>

#include "setup/debug_log/debug_log.h"
#include "setup/integration/services/service_control.h"
#include "setup/statements/system/system_statement_handlers.h"
#include "setup/system/process_control.h"
#include "setup/system/running_processes.h"
#include "setup/system/system_queries.h"
#include "setup/text/text.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

constexpr int kCloseAttempts = 10;

// The first process of the name that the setup may end: never itself, never one the system
// cannot lose. 0 when there is none.
uint32_t EndableProcessId(platform::Processes& processes, DebugLog& log,
                          const std::string& exe_name) {
  const uint32_t own_id = processes.CurrentProcessId();
  for (const platform::ProcessEntry& process : processes.RunningProcesses()) {
    // The whole name must match, with ASCII case ignored: "pad.exe" does not select "notepad.exe".
    if (!SameTextAscii(process.exe_name, exe_name)) continue;
    if (process.id == own_id || process.critical) {
      log.Write("Terminate Process leaves " + process.exe_name + " (" + std::to_string(process.id) +
                ") running");
      // The search goes on, so a later process of the same name can still be chosen.
      continue;
    }
    return process.id;
  }
  return 0;
}

// A name that is not running counts as success. If the only matches are protected ones, the result
// is false and nothing is touched.
bool TerminateByName(const platform::Platform& seams, DebugLog& log, const std::string& exe_name) {
  if (!IsProcessRunning(*seams.processes, exe_name)) return true;
  const uint32_t process_id = EndableProcessId(*seams.processes, log, exe_name);
  if (process_id == 0) return false;
  // Windows requires this privilege to open processes of other accounts, so it is requested before
  // the attempt to end one.
  SetPrivilege(seams, "SeDebugPrivilege", true);
  if (!TerminateProcessRemote(seams, process_id, 0)) return false;
  // Only one process is ended per call. With two copies running, the second is still found here
  // and the result is false.
  return !IsProcessRunning(*seams.processes, exe_name);
}

// The numbers 1 to 7 are the Windows service states. Anything else, including what a failed query
// yields, becomes NOTINSTALLED.
std::string ServiceStateName(int state) {
  switch (state) {
    case 1:
      return "STOPPED";
    case 2:
      return "STARTING";
    case 3:
      return "STOPPING";
    case 4:
      return "RUNNING";
    case 5:
      return "CONTINUE_PENDING";
    case 6:
      return "PAUSE_PENDING";
    case 7:
      return "PAUSED";
    default:
      return "NOTINSTALLED";
  }
}

}  // namespace

void StatementCheckProcess(ScriptRun& run) {
  RunContext& ctx = run.ctx;
  const bool running =
      IsProcessRunning(*ctx.seams.processes, ExpandVariables(ctx.VariableStore, run.Param(1)));
  WriteStatementResult(ctx, run.Param(2), BoolToText(running), "Check Process Action");
}

void StatementTerminateProcess(ScriptRun& run) {
  RunContext& ctx = run.ctx;
  const bool ended =
      TerminateByName(ctx.seams, ctx.Log, ExpandVariables(ctx.VariableStore, run.Param(1)));
  const std::string result = run.Param(2);
  // The result variable is optional here: the process is ended either way.
  if (!result.empty()) {
    WriteStatementResult(ctx, result, BoolToText(ended), "Terminate Process Action");
  }
}

void StatementTerminateProgram(ScriptRun& run) {
  RunContext& ctx = run.ctx;
  const std::string title_part = ExpandPath(ctx, ExpandVariables(ctx.VariableStore, run.Param(1)));
  const std::string class_part = ExpandPath(ctx, ExpandVariables(ctx.VariableStore, run.Param(2)));
  // All ten requests are sent without a pause and without checking whether a window has closed, so
  // one window may be asked repeatedly.
  for (int i = 0; i < kCloseAttempts; ++i)
    CloseMatchingWindow(*ctx.seams.ui, class_part, title_part, true);
}

void StatementCheckService(ScriptRun& run) {
  RunContext& ctx = run.ctx;
  // The order is reversed on purpose: the statement gives the service name first, while the query
  // takes parameter 2 before it.
  const int state =
      GetServiceState(*ctx.seams.services, ExpandVariables(ctx.VariableStore, run.Param(2)),
                      ExpandVariables(ctx.VariableStore, run.Param(1)));
  WriteStatementResult(ctx, run.Param(3), ServiceStateName(state), "Check Service Action");
}

}  // namespace qex
