/*
 * Carries out the two statements that launch a program. Each reads its numbered parameters,
 * expands the variables in them, hands the launch to the host and stores the exit code as text in
 * the variable the script names. A launch that asks to stop the run marks the run as ended, and
 * the result variable then stays untouched.
 */
#include "setup/statements/programs/program_handlers.h"
#include "setup/system/current_folder_scope.h"
#include "setup/system/wow64_redirection.h"
#include "setup/text/number_text.h"
#include "setup/text/path_texts.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

constexpr char kDesktopUser[] = "$QUIB_UAC$";

// Variables are replaced first, so the path expansion also sees the text they bring in.
std::string PathParam(ScriptRun& run, int index) {
  return ExpandPath(run.ctx, ExpandVariables(run.ctx.VariableStore, run.Param(index)));
}

}  // namespace

void WriteResultVariable(RunContext& ctx, std::string_view name, std::string_view value,
                         std::string_view source) {
  // An empty name means that the script wants no result.
  if (name.empty()) return;
  DefineVariable(ctx, name, source);
  UpdateVariable(ctx, name, value, source);
}

void StatementRunProgram(ScriptRun& run) {
  constexpr char kSource[] = "Run Program Action";
  RunContext& ctx = run.ctx;
  Wow64RedirectionOff redirection(ctx);
  RunAppParams params;
  params.Program = PathParam(run, 1);
  params.Hidden = TextToBool(run.Param(2));
  params.Parameters = PathParam(run, 3);
  params.Wait = TextToBool(run.Param(4));
  LaunchEnd end;
  {
    // The program starts in its own folder. Quotes are removed before the folder is taken, and the
    // block ends the scope right after the launch.
    CurrentFolderScope folder(*ctx.seams.program_launcher, ctx.Log,
                              ExtractFilePath(RemoveQuotes(params.Program)));
    end = run.host.Programs().RunApp(params, "Cancel at Run-Program Time");
  }
  if (end.stop_run) {
    run.ended = true;
    return;
  }
  WriteResultVariable(ctx, run.Param(5), Int64ToText(end.exit_code), kSource);
}

void StatementRunProgramAs(ScriptRun& run) {
  constexpr char kSource[] = "Run Program As Action";
  RunContext& ctx = run.ctx;
  Wow64RedirectionOff redirection(ctx);
  RunAsParams params;
  params.Program = PathParam(run, 1);
  params.WorkFolder = PathParam(run, 2);
  params.Parameters = PathParam(run, 3);
  // Text that is not a number counts as -1.
  params.ShowCode = StrToIntDef(run.Param(4), -1);
  // The desktop user's marker is taken as written: it names no variable to expand.
  params.User = run.Param(5) == kDesktopUser ? std::string(kDesktopUser) : PathParam(run, 5);
  // For the desktop user, parameters 6 and 7 are not read, and password and domain keep their
  // initial values.
  if (params.User != kDesktopUser) {
    // A password is no path: its backslashes stay as typed.
    params.Password = ExpandVariables(ctx.VariableStore, run.Param(6));
    params.Domain = PathParam(run, 7);
  }
  // Parameter 8 is skipped here because it names the result variable, which is read after the
  // launch.
  params.Wait = TextToBool(run.Param(9));
  params.Environment = PathParam(run, 10);
  LaunchEnd end;
  // Without a work folder the current folder is left as it is.
  if (params.WorkFolder.empty()) {
    end = run.host.Programs().RunAs(params);
  } else {
    CurrentFolderScope folder(*ctx.seams.program_launcher, ctx.Log, params.WorkFolder);
    end = run.host.Programs().RunAs(params);
  }
  if (end.stop_run) {
    run.ended = true;
    return;
  }
  WriteResultVariable(ctx, run.Param(8), Int64ToText(end.exit_code), kSource);
}

}  // namespace qex
