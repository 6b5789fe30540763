#include "setup/actions/workers/script_thread.h"

#include "setup/actions/workers/plug_in_library.h"
#include "setup/debug_log/debug_log.h"
#include "setup/integration/taskbar/taskbar_state.h"
#include "setup/script/statement_params.h"
#include "setup/system/file_checks.h"
#include "setup/system/registry_view.h"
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

bool BeforeWindows7(platform::SystemInfo& info) {
  const platform::OsVersion version = info.Version();
  return version.major < 6 || (version.major == 6 && version.minor < 1);
}

bool IsInstallerPlugIn(const std::string& library) {
  return SameTextAscii(ExtractFileName(library), "mMSIExec.dll");
}

std::string StatementParam(const CompiledScript& script, int statement_index, int index) {
  const HashedStringList& ids = script.StatementIds;
  const std::string_view id = statement_index < ids.Count() ? ids.Get(statement_index) : "";
  return GetStatementParam(script.ParameterLists, id, index);
}

// Runs the call in its frame: the package's registry view for the engine's own registry work
// meanwhile, and redirection off on the plug-in's worker as the job says; the default view is
// back afterwards, however the call ended.
WorkerOutcome RunInCallFrame(RunContext& ctx, WorkerRuntime& workers, const std::string& library,
                             WorkerJob job) {
  const bool package_view = PlugInUsesPackageRegistryView(*ctx.seams.system_info, library);
  ctx.Log.Write("Plug-in " + library + ": file-system redirection " +
                (job.redirection_off ? "off" : "unchanged") + ", " +
                (package_view ? "package" : "default") + " registry view");
  if (!package_view) return workers.Run(std::move(job));
  const PackageRegistryViewScope view(ctx);
  return workers.Run(std::move(job));
}

void ShowError(RunContext& ctx, const std::string& text) {
  const ProgressPause pause = PauseTaskbarProgress(ctx, true);
  ctx.seams.message_boxes->Show(ctx.DialogWindowHandle, text, GetWizardTitle(ctx),
                                platform::kMessageBoxIconError);
}

}  // namespace

WorkerJob ScriptThreadJob(const platform::Platform& seams, ScriptThreadParams params) {
  WorkerJob job;
  job.kind = WorkerKind::kScriptThread;
  job.redirection_off = PlugInRunsWithRedirectionOff(*seams.system_info, params.LibraryPath);
  platform::PluginLibraries* libraries = seams.plugin_libraries;
  job.body = [libraries, params = std::move(params)](WorkerControl& control) -> std::any {
    auto progress = [&control](int32_t percent, const std::string& text) {
      control.ReportProgress(text, percent, 100, 0);
      return !control.Terminated();
    };
    ScriptThreadResult result;
    const int32_t length =
        libraries->CallRuntimePlugin(params.HostWindow, params.LibraryPath, params.VariablesText,
                                     params.Arguments, progress, result.Text, result.Failure);
    // A failed call leaves the variables as they were.
    if (length < 0) {
      result.Text = params.VariablesText;
      result.Failed = !result.Failure.empty();
    }
    return result;
  };
  return job;
}

bool PlugInRunsWithRedirectionOff(platform::SystemInfo& info, const std::string& library) {
  return IsInstallerPlugIn(library) && BeforeWindows7(info);
}

bool PlugInUsesPackageRegistryView(platform::SystemInfo& info, const std::string& library) {
  return !IsInstallerPlugIn(library) || BeforeWindows7(info);
}

bool RunPlugInStatement(RunContext& ctx, WorkerRuntime& workers, ScriptHost& host,
                        int statement_index) {
  const HashedStringList& media_folders = ctx.Script.MediaFolders;
  const std::string media_folder(
      statement_index < media_folders.Count() ? media_folders.Get(statement_index) : "");
  const PlugInLibrary located =
      LocatePlugInLibrary(ctx, host, media_folder, StatementParam(ctx.Script, statement_index, 2));
  if (located.EndRun) return false;
  const std::string& library = located.Path;
  ScriptThreadParams params;
  params.LibraryPath = library;
  params.VariablesText = ExportVariables(ctx.VariableStore);
  const std::string variables_text = params.VariablesText;
  params.Arguments = StatementParam(ctx.Script, statement_index, 1);
  if (library.empty() || !FileExistsAnsi(*ctx.seams.file_system, library)) {
    if (!ctx.SilentMode) ShowError(ctx, kLibraryMissing);
    return true;
  }
  params.HostWindow = ctx.DialogWindowHandle;
  WorkerJob job = ScriptThreadJob(ctx.seams, std::move(params));
  WorkerOutcome outcome = RunInCallFrame(ctx, workers, library, std::move(job));
  if (outcome.cancel == CancelEnd::kStopRun) return false;
  // Only this call's own result counts: an abandoned or failed worker leaves none.
  const auto* handed = std::any_cast<ScriptThreadResult>(&outcome.result);
  if (outcome.end == WorkerEnd::kFailed) {
    ctx.Log.Write("Plug-in " + library + " failed: " + outcome.error);
  } else if (handed != nullptr && !handed->Failure.empty()) {
    ctx.Log.Write("Plug-in " + library + " failed: " + handed->Failure);
  }
  const bool failed = outcome.end == WorkerEnd::kFailed || (handed != nullptr && handed->Failed);
  const std::string* result = handed != nullptr ? &handed->Text : nullptr;
  if (failed || result == nullptr || result->empty()) {
    // A failed call keeps the variables, as one the library answered with -1; a run that is to
    // stop at errors stops here, as at an empty result.
    if (TextToBool(GetVariable(ctx.VariableStore, "ABORTONERROR"))) {
      throw Exception(ctx.Messages.Text(Msg::kGeneralSetupFailure));
    }
    return true;
  }
  // Variables handed back unchanged are not taken again: that would undo what the wait changed
  // (the cancel's ABORTEDONERROR above all). A plug-in's own variables never undo a cancel.
  if (*result == variables_text) return true;
  ImportVariables(ctx.VariableStore, *result);
  if (outcome.cancel == CancelEnd::kAborted) {
    SetVariable(ctx, "ABORTEDONERROR", "TRUE", ClassOf(WorkerKind::kScriptThread).cancel_source);
  }
  return true;
}

}  // namespace qex
