#include "setup/statements/install/install_steps.h"

#include "setup/debug_log/debug_log.h"
#include "setup/native/native_settings.h"
#include "setup/native/native_sources.h"
#include "setup/run/statement_media.h"
#include "setup/script/statement_params.h"
#include "setup/system/wow64_redirection.h"
#include "setup/translations/localize_param.h"
#include "setup/variables/installer_properties.h"
#include "setup/variables/variables.h"

namespace qex {

void QueueRecordedProperty(RunContext& ctx, const std::string& name, const std::string& value,
                           PropertySecrecy secrecy) {
  QueueInstallerProperty(ctx.Installer, name, value, secrecy);
  ctx.Prologue.InstallerProperties.push_back(CollapseNewlines(name));
  ctx.Prologue.InstallerProperties.push_back(CollapseNewlines(value));
}

namespace {

// In cache mode 2 the media of a statement that has a media folder are fetched into the engine
// cache first, unless an earlier failure gave up on media. A failure is shown (unless silent);
// under ABORTONERROR the native changes are rolled back and the run ends (false), otherwise the
// statement goes on without its media and later statements skip this step.
bool FetchMedia(ScriptRun& run) {
  RunContext& ctx = run.ctx;
  const HashedStringList& media_folders = ctx.Script.MediaFolders;
  if (ctx.Script.CacheMode != 2 || run.current >= media_folders.Count()) return true;
  const std::string media_folder(media_folders.Get(run.current));
  if (media_folder.empty()) return true;
  return FetchStatementMedia(ctx, run.host, media_folder);
}

// Performs the action at once or queues it until "Apply Changes"; what failed is rolled back
// unless NATIVE_ROLLBACK is "FALSE". False when the run must end.
bool SpoolNativeAction(ScriptRun& run, const InstallWork& work) {
  RunContext& ctx = run.ctx;
  const bool delayed = IsDelayUntilApplyChanges(ctx.VariableStore);
  if (!delayed && work.from_media && !AcquireNativeSources(ctx)) return false;
  NativeInstall& native = run.host.Native();
  if (native.NativeSpooler(work.action, run.current + 1, delayed)) return true;
  if (IsNativeRollback(ctx.VariableStore)) native.RollbackNative();
  return false;
}

void RunNative(ScriptRun& run, const InstallWork& work) {
  RunContext& ctx = run.ctx;
  std::vector<std::string> head;
  if (work.from_media) head.push_back(GetCommandHeader(ctx, run.statements, run.current));
  head.insert(head.end(), work.head.begin(), work.head.end());
  ctx.Native.DescriptionPrefix = std::move(head);
  if (work.from_media && !FetchMedia(run)) {
    run.ended = true;
    return;
  }
  if (!SpoolNativeAction(run, work)) run.ended = true;
}

std::optional<std::string> QueueForInstaller(ScriptRun& run, const InstallWork& work) {
  RunContext& ctx = run.ctx;
  const std::string header = GetCommandHeader(ctx, run.statements, run.current);
  if (work.from_media && !FetchMedia(run)) {
    run.ended = true;
    return std::nullopt;
  }
  QueueRecordedProperty(ctx, "A" + header, "TRUE");
  for (const auto& [number, value] : work.values) {
    QueueRecordedProperty(
        ctx, "P" + header + "_" + std::to_string(number), value,
        work.secret_values.contains(number) ? PropertySecrecy::kSecret : PropertySecrecy::kPlain);
  }
  return header;
}

}  // namespace

std::string InstallParams::Raw(int index) const { return run_.Param(index); }

std::string InstallParams::Expanded(int index) const {
  return ExpandVariables(run_.ctx.VariableStore, Raw(index));
}

std::string InstallParams::Path(int index) const { return ExpandPath(run_.ctx, Raw(index)); }

std::string InstallParams::InRunLanguage(int index, int number) const {
  std::string text = Raw(index);
  if (run_.language.empty()) return text;
  return LocalizeParam(run_.ctx, text, run_.StatementId(), number);
}

std::string InstallParams::Localized(int index, int number) const {
  return ExpandVariables(run_.ctx.VariableStore, InRunLanguage(index, number));
}

std::string InstallParams::LocalizedPath(int index, int number) const {
  return ExpandPath(run_.ctx, InRunLanguage(index, number));
}

std::optional<std::string> RunInstallWork(ScriptRun& run, const InstallWork& work) {
  if (IsNativeEngine(run.ctx.VariableStore)) {
    RunNative(run, work);
    return std::nullopt;
  }
  if (!work.without_redirection) return QueueForInstaller(run, work);
  Wow64RedirectionOff redirection(run.ctx);
  return QueueForInstaller(run, work);
}

}  // namespace qex
