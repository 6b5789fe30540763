/*
 * Builds a scheduled task request from the parameters of a statement, or deletes a task by name,
 * using the task scheduler reached through the host's dialogs. Both handlers resolve the name
 * through the same helper, so creating and deleting agree on it within one run language.
 */
#include "setup/integration/task_scheduler/scheduled_tasks.h"
#include "setup/statements/tasks/task_statement_handlers.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

// The task name: in the run language, then path-expanded.
std::string TaskNameParam(ScriptRun& run) { return ExpandPath(run.ctx, run.LocalizedParam(1)); }

// Flags and plain text such as the day go through this as well, so a variable can supply a flag's
// "TRUE".
std::string TaskPathParam(ScriptRun& run, int index) {
  return ExpandPath(run.ctx, run.Param(index));
}

// A flag that counts only when it reads exactly "TRUE".
bool TaskTrueParam(ScriptRun& run, int index) { return TaskPathParam(run, index) == "TRUE"; }

}  // namespace

void StatementScheduleTask(ScriptRun& run) {
  ScheduleTaskRequest request{.TaskName = TaskNameParam(run),
                              .TargetComputer = TaskPathParam(run, 2),
                              .AtSystemStart = TaskTrueParam(run, 3),
                              .AtLogon = TaskTrueParam(run, 4),
                              .UseTimeSchedule = TaskTrueParam(run, 5),
                              .Day = TaskPathParam(run, 6),
                              .StartTime = TaskPathParam(run, 7),
                              .OnlyWhenConnected = TaskTrueParam(run, 8),
                              .LogonFlags = TaskPathParam(run, 9),
                              .Program = TaskPathParam(run, 10),
                              .WorkingFolder = TaskPathParam(run, 11),
                              .Parameters = TaskPathParam(run, 12),
                              .Account = TaskPathParam(run, 13),
                              // A password is no path: its backslashes stay as typed.
                              .Password = ExpandVariables(run.ctx.VariableStore, run.Param(14))};
  // The scheduler object is shared by the task statements of the run rather than made for each
  // one, so its task list outlives this call.
  ScheduleTask(run.ctx, run.host.Dialogs().TaskScheduler(), request);
}

void StatementDeleteScheduledTask(ScriptRun& run) {
  // A name that matches no task does not end the script; the statements after it still run.
  DeleteScheduledTask(run.ctx.Log, run.host.Dialogs().TaskScheduler(), TaskNameParam(run),
                      TaskPathParam(run, 2));
}

}  // namespace qex
