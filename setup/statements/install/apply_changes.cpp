/*
 * Carries out the statements that apply an installation, a removal or a patch. Both first make
 * sure the setup sources are there, then hand the work to Windows Installer or, for Apply Changes,
 * to the native engine. The outcome is a number that drives the rest: it becomes a word in the
 * script's result variable, and just 1 and 2 let Apply Changes go on to the engine cache and the
 * uninstall registration. State passes through RunContext, where properties must be queued before
 * the installer's parameters are built.
 */
#include "setup/statements/install/apply_changes.h"

#include <array>
#include <string>

#include "setup/native/native_log_files.h"
#include "setup/native/native_settings.h"
#include "setup/run/engine_cache.h"
#include "setup/run/statement_media.h"
#include "setup/script/statement_catalogue.h"
#include "setup/statements/install/engine_cache_copy.h"
#include "setup/statements/install/install_steps.h"
#include "setup/statements/install/setup_sources.h"
#include "setup/statements/install/uninstall_registration.h"
#include "setup/system/file_utilities.h"
#include "setup/text/comma_text.h"
#include "setup/text/path_texts.h"
#include "setup/text/text.h"
#include "setup/translations/language_names.h"
#include "setup/variables/installer_properties.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

constexpr char kApplyChangesSource[] = "Apply Changes Action";
constexpr char kPatchSource[] = "Apply Patch Action";
constexpr char kForeignLogSource[] = "Native Foreign Log Processor";
// Matched by index with the policies array in RunApplyChanges, so both must keep the same length
// and order.
constexpr std::array<const char*, 3> kRememberedPolicies = {"NATIVE_ERROR", "NATIVE_OVERWRITE",
                                                            "NATIVE_OVERWRITE_OLDER"};

// The parameter may be a variable reference; it is expanded before it is read as a boolean.
bool Flag(ScriptRun& run, int index) {
  return TextToBool(ExpandVariables(run.ctx.VariableStore, run.Param(index)));
}

// Takes the name with or without dollar signs ($PATCHED$ or PATCHED) and defines the variable if
// the script has not. An empty name writes nothing, so callers need no check of their own.
void WriteResult(RunContext& ctx, const std::string& parameter, const std::string& word,
                 const char* source = kApplyChangesSource) {
  const std::string name = VariableName(parameter);
  if (name.empty()) return;
  if (!VariableExists(ctx.VariableStore, name)) DefineVariable(ctx, name, source);
  UpdateVariable(ctx, name, word, source);
}

// Finds the sources and, in cache mode 2, fetches the offline media; the queued MSINTEMP tells
// the package the setup's temporary folder. False when the statement ends here (the result
// variable written, or the run ended).
bool PrepareInstallerRun(ScriptRun& run, bool patch, bool install,
                         const std::string& result_variable, const char* source) {
  RunContext& ctx = run.ctx;
  if (!LocateSetupSources(run, patch, install)) {
    UpdateVariable(ctx, "LASTERROR", ctx.Messages.Text(Msg::kSetupSourcesNotFound),
                   kApplyChangesSource);
    WriteResult(ctx, result_variable, "CANCEL", source);
    return false;
  }
  // A failed fetch ends the whole run, so no result word is written, unlike the missing sources
  // above, after which the script goes on.
  if (ctx.Script.CacheMode == 2 && !FetchStatementMedia(ctx, run.host, "OFFLINE\\")) {
    run.ended = true;
    return false;
  }
  QueueRecordedProperty(ctx, "MSINTEMP", ctx.TempFolder);
  return true;
}

// Collects what install and patch runs share. Variables and properties are turned into text at
// this moment, so whatever is queued later does not reach the installer. DialogFile, Install and
// Advertise are left for the caller; a patch keeps their defaults.
InstallerRunParams InstallerRun(RunContext& ctx, bool patch, const std::string& package) {
  InstallerRunParams params;
  params.IsPatch = patch;
  params.PackagePath = package;
  params.VariablesText = ExportVariables(ctx.VariableStore);
  params.PropertiesText = ToCommaText(ctx.Prologue.InstallerProperties);
  params.SecretPropertyNames = ctx.Installer.SecretPropertyNames;
  params.SecretVariableNames = ctx.SecretVariables;
  params.ProductCode = ctx.Script.ProductCode;
  // The value of TARGETDIR may hold references itself, hence the expansion after the lookup.
  params.TargetFolder = ExpandPath(
      ctx, ExpandVariables(ctx.VariableStore, GetVariable(ctx.VariableStore, "TARGETDIR")));
  params.DataFolder = ctx.SourceRoot;
  params.PatchSourceFolder = ctx.SourceRoot;
  return params;
}

// The Windows Installer part of "Apply Changes": the package's shortcut and ProgId edits, then
// the transaction (install, advertise or remove).
int ApplyInstaller(ScriptRun& run, const std::string& dialog, bool install, bool remove,
                   std::string& error) {
  RunContext& ctx = run.ctx;
  InstallerHost& installer = run.host.WindowsInstaller();
  const std::string package = ctx.Prologue.InstallerPackagePath;
  installer.UpdatePackageEdits(package);
  InstallerRunParams params = InstallerRun(ctx, false, package);
  params.DialogFile = dialog.empty() ? "" : ctx.SupportFolder + dialog + ".wzd";
  // A removal has no field of its own: it is the run with both Install and Advertise false. With
  // both flags set, Install is true and the removal flag has no effect here.
  params.Install = install;
  params.Advertise = !install && !remove;
  return installer.ApplyInstallerChanges(params, error);
}

// Runs the native engine's part: the uninstall or the replay of the queue (rolled back when it
// fails). Returns the result code; the error text goes to `error`.
int ApplyNative(ScriptRun& run, bool install, bool remove, std::string& error) {
  RunContext& ctx = run.ctx;
  NativeInstall& native = run.host.Native();
  // Success is the starting value, because an install whose actions were not delayed, or an
  // advertisement, has nothing to run here.
  int result = 1;
  if (!(remove && IsNativeLogNamed(ctx.VariableStore))) native.NativeSpooler("UNPIN", 0, false);
  if (remove) {
    // A false return means cancelled (0), whatever ctx.Native.Result holds; otherwise that result
    // counts.
    result = native.NativeSpooler("UNINSTALL", 0, false) ? ctx.Native.Result : 0;
  }
  if (install && IsDelayUntilApplyChanges(ctx.VariableStore)) {
    result = native.RunDelayedNativeActions() ? ctx.Native.Result : 0;
    if (result != 1) native.RollbackNative();
  }
  error = ctx.Native.ErrorText;
  if (error.empty() && result == 0) error = ctx.Messages.Text(Msg::kSetupCancelled);
  // Comes after the rollback check on purpose: turning 1 into 2 earlier would roll back a
  // successful replay that just needs a restart.
  if (result == 1 && ctx.Native.RebootNeeded) result = 2;
  return result;
}

// A removal with logs of its own (NATIVE_LOGGING) takes them away once it succeeded: the whole
// log folder when it is also NATIVE_OLDLOG's, else the four files.
void RemoveNamedNativeLogs(RunContext& ctx) {
  // The value is a base path for several files: C:\Logs\demo lies in the folder C:\Logs\, and that
  // folder is what gets compared.
  const std::string base = GetVariable(ctx.VariableStore, "NATIVE_LOGGING");
  const std::string folder = ExtractFilePath(base);
  if (SameTextAscii(folder, ExtractFilePath(GetVariable(ctx.VariableStore, "NATIVE_OLDLOG")))) {
    DeleteFolderTree(*ctx.seams.file_system, folder);
  } else {
    DeleteNativeLogFiles(ctx, base);
  }
}

}  // namespace

// Codes outside 0 to 2, -1 among them, give ERROR. The words are string literals, so the pointer
// stays valid.
const char* ApplyResultWord(int result_code) {
  switch (result_code) {
    case 0:
      return "CANCEL";
    case 1:
      return "COMPLETE";
    case 2:
      return "REBOOT";
    default:
      return "ERROR";
  }
}

// Works in a fixed order: sources, queued properties, the apply itself, result variables, then
// cache and registration. The early returns matter, as they keep a cancelled or failed apply from
// touching the cache and the registration.
void RunApplyChanges(ScriptRun& run) {
  RunContext& ctx = run.ctx;
  const bool native = IsNativeEngine(ctx.VariableStore);
  const std::string result_variable = run.Param(2);
  const bool install = Flag(run, 3);
  const bool remove = Flag(run, 4);

  // Windows Installer needs the sources in each case; the native engine needs them just when this
  // statement is the one that replays the queued actions.
  if (!native) {
    if (!PrepareInstallerRun(run, false, install, result_variable, kApplyChangesSource)) return;
  } else if (IsDelayUntilApplyChanges(ctx.VariableStore) &&
             !LocateSetupSources(run, false, install)) {
    UpdateVariable(ctx, "LASTERROR", ctx.Messages.Text(Msg::kSetupSourcesNotFound),
                   kApplyChangesSource);
    WriteResult(ctx, result_variable, "CANCEL");
    return;
  }
  // Must be queued before ApplyInstaller starts the transaction.
  if (!run.language.empty()) {
    QueueInstallerProperty(ctx.Installer, "ProductLanguage", LanguageNameToLcid(run.language));
  }

  std::string error;
  const int result = native ? ApplyNative(run, install, remove, error)
                            : ApplyInstaller(run, ExpandVariables(ctx.VariableStore, run.Param(1)),
                                             install, remove, error);
  if (!error.empty()) UpdateVariable(ctx, "LASTERROR", error, kApplyChangesSource);
  // Read before the named logs are removed and written back afterwards, so the script sees the
  // same policies as before.
  std::array<std::string, 3> policies;
  for (size_t i = 0; i < policies.size(); ++i)
    policies[i] = GetVariable(ctx.VariableStore, kRememberedPolicies[i]);
  if (!result_variable.empty()) {
    WriteResult(ctx, result_variable, ApplyResultWord(result));
    // A restart request reaches REBOOTCOMPUTER just when the statement names a result variable.
    if (result == 2) UpdateVariable(ctx, "REBOOTCOMPUTER", "TRUE", kApplyChangesSource);
  }
  const bool succeeded = result == 1 || result == 2;

  // A removal with named logs ends here whether it worked or not: cache, registration and
  // ProductRemoved stay as they are.
  if (native && remove && IsNativeLogNamed(ctx.VariableStore)) {
    if (succeeded) RemoveNamedNativeLogs(ctx);
    for (size_t i = 0; i < policies.size(); ++i) {
      UpdateVariable(ctx, kRememberedPolicies[i], policies[i], kForeignLogSource);
    }
    return;
  }
  if (!succeeded) return;
  // The installer installs when asked to, also when the removal flag is set too.
  const bool removal = native ? remove : remove && !install;
  // Also called for a plain install or removal, with false, so the marker follows the latest
  // successful run.
  if (!native) UpdateAdvertiseMarker(ctx, !install && !remove);
  const std::string cache_folder = PackageCacheFolder(ctx);
  if (removal) {
    RemoveEngineCache(run, native);
    DeleteUninstallRegistration(ctx);
    ctx.ProductRemoved = true;
  } else {
    // The cache is filled before the registration is written, since the uninstall command points
    // at the setup program in the cache.
    FillEngineCache(run, native);
    WriteUninstallRegistration(ctx, cache_folder);
    ctx.FeatureSave = install;
  }
}

void RunApplyPatch(ScriptRun& run) {
  RunContext& ctx = run.ctx;
  const std::string result_variable = run.Param(1);
  if (IsNativeEngine(ctx.VariableStore)) {
    WriteResult(ctx, result_variable, "ERROR", kPatchSource);
    return;
  }
  if (!PrepareInstallerRun(run, true, false, result_variable, kPatchSource)) return;
  const std::string installed = InstalledSetupFolder(ctx);
  // Must happen before InstallerRun, which copies SourceRoot into DataFolder and
  // PatchSourceFolder. The change stays in ctx after the statement.
  if (!installed.empty()) ctx.SourceRoot = installed;
  const std::string package = ctx.Prologue.InstallerPackagePath;
  // setup.msi becomes setup.msp in the same folder; InstallerPackagePath itself keeps naming the
  // package.
  const std::string patch = ExtractFilePath(package) + ExtractFileNameNoExt(package) + ".msp";
  std::string error;
  const int result =
      run.host.WindowsInstaller().ApplyInstallerChanges(InstallerRun(ctx, true, patch), error);
  if (!error.empty()) UpdateVariable(ctx, "LASTERROR", error, kPatchSource);
  if (!result_variable.empty()) {
    WriteResult(ctx, result_variable, ApplyResultWord(result), kPatchSource);
    if (result == 2) UpdateVariable(ctx, "REBOOTCOMPUTER", "TRUE", kPatchSource);
  }
}

}  // namespace qex
