#include "setup/actions/workers/script_thread.h"

#include "setup/debug_log/debug_log.h"
#include "setup/integration/taskbar/taskbar_state.h"
#include "setup/script/statement_params.h"
#include "setup/system/file_checks.h"
#include "setup/text/exceptions.h"
#include "setup/text/path_texts.h"
#include "setup/text/text.h"
#include "setup/variables/variables.h"
#include "setup/variables/wizard_title.h"

namespace qex {
namespace {

constexpr char kLibraryMissing[] =
    "Unable to load plug-in library. Please rebuild your project and make sure all required "
    "plug-ins are installed.\r\rAction skipped";

bool BeforeWindows7(RunContext& ctx) {
  const platform::OsVersion version = ctx.seams.system_info->Version();
  return version.major < 6 || (version.major == 6 && version.minor < 1);
}

std::string StatementParam(RunContext& ctx, int statement_index, int index) {
  const HashedStringList& ids = ctx.Script.StatementIds;
  const std::string id = statement_index < ids.Count() ? ids.Get(statement_index) : "";
  return GetStatementParam(ctx.Script.ParameterLists, id, index);
}

// The library of a plug-in statement: its file name in the support folder. A library kept with
// the setup's media (the statement has a media folder) is refused: the plug-in statements do not
// acquire their media before the call, as the install statements do.
std::string LibraryPath(RunContext& ctx, int statement_index, const std::string& library) {
  const HashedStringList& media_folders = ctx.Script.MediaFolders;
  if (statement_index < media_folders.Count() && !media_folders.Get(statement_index).empty()) {
    throw Exception("Plug-in libraries on the setup's media are not available in this build");
  }
  return AddBackslash(ctx.SupportFolder) + ExtractFileName(library);
}

void ShowError(RunContext& ctx, const std::string& text) {
  const ProgressPause pause = PauseTaskbarProgress(ctx, true);
  ctx.seams.message_boxes->Show(ctx.DialogWindowHandle, text, GetWizardTitle(ctx),
                                platform::kMessageBoxIconError);
}

}  // namespace

WorkerJob ScriptThreadJob(RunContext& ctx, ScriptThreadParams params) {
  WorkerJob job;
  job.kind = WorkerKind::kScriptThread;
  // Only the installer plug-in needs the native system folders, and only where the system does
  // not give them to it.
  job.redirection_off =
      SameTextAscii(ExtractFileName(params.LibraryPath), "mMSIExec.dll") && BeforeWindows7(ctx);
  platform::PluginLibraries* libraries = ctx.seams.plugin_libraries;
  job.body = [libraries, params = std::move(params)](WorkerControl& control) -> std::any {
    auto progress = [&control](int32_t percent, const std::string& text) {
      control.ReportProgress(text, percent, 100, 0);
      return !control.Terminated();
    };
    std::string result;
    const int32_t length =
        libraries->CallRuntimePlugin(params.HostWindow, params.LibraryPath, params.VariablesText,
                                     params.Arguments, progress, result);
    // A failed call leaves the variables as they were.
    if (length < 0) result = params.VariablesText;
    return result;
  };
  return job;
}

bool RunPlugInStatement(RunContext& ctx, WorkerRuntime& workers, int statement_index) {
  const std::string library =
      LibraryPath(ctx, statement_index, StatementParam(ctx, statement_index, 2));
  ScriptThreadParams params;
  params.LibraryPath = library;
  params.VariablesText = ExportVariables(ctx);
  const std::string variables_text = params.VariablesText;
  params.Arguments = StatementParam(ctx, statement_index, 1);
  if (!FileExistsAnsi(ctx, library)) {
    if (!ctx.SilentMode) ShowError(ctx, kLibraryMissing);
    return true;
  }
  params.HostWindow = ctx.DialogWindowHandle;
  WorkerOutcome outcome = workers.Run(ScriptThreadJob(ctx, std::move(params)));
  if (outcome.cancel == CancelEnd::kStopRun) return false;
  // Only this call's own result counts: an abandoned or failed worker leaves none.
  const std::string* result = std::any_cast<std::string>(&outcome.result);
  if (outcome.end == WorkerEnd::kFailed) {
    // As a call that failed inside the library: the variables stay as they were.
    WriteDebugLog(ctx, "Plug-in " + library + " failed: " + outcome.error);
    return true;
  }
  if (result == nullptr || result->empty()) {
    if (TextToBool(GetVariable(ctx, "ABORTONERROR"))) {
      throw Exception(ctx.Messages.Text(Msg::kGeneralSetupFailure));
    }
    return true;
  }
  // Variables handed back unchanged are not taken again: that would undo what the wait changed
  // (the cancel's ABORTEDONERROR above all). A plug-in's own variables never undo a cancel.
  if (*result == variables_text) return true;
  ImportVariables(ctx, *result);
  if (outcome.cancel == CancelEnd::kAborted) {
    SetVariable(ctx, "ABORTEDONERROR", "TRUE", ClassOf(WorkerKind::kScriptThread).cancel_source);
  }
  return true;
}

}  // namespace qex
