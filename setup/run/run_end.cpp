#include "setup/run/run_end.h"

#include "setup/components/feature_selections.h"
#include "setup/debug_log/debug_log.h"
#include "setup/script/compile_constants.h"
#include "setup/system/file_searches.h"
#include "setup/system/file_utilities.h"
#include "setup/text/number_text.h"
#include "setup/text/path_texts.h"
#include "setup/text/text.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of("\\/:");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

// The package's folder in the engine cache: the installed product's folder in cache mode 3,
// otherwise the package code.
std::string PackageFolderName(const RunContext& ctx) {
  return ctx.Script.CacheMode == 3 ? ctx.InstalledProductFolder : ctx.Script.PackageCode;
}

// Empties and removes the subfolders of the package's cache folder but "OFFLINE": the media
// fetched for this run. Errors leave what could not be deleted.
void EmptyCachedMedia(platform::FileSystem& fs, DebugLog& log, const std::string& package_folder) {
  for (const std::string& folder : ListSubfolders(fs, package_folder, false)) {
    if (SameTextAscii(ExtractFileName(folder), "OFFLINE")) continue;
    if (!DeleteFolderTree(fs, folder)) {
      log.Write("The cached media folder " + folder + " cannot be removed");
    }
  }
}

bool ConstantIs(const CompiledScript& script, const char* constant, const char* value) {
  return SameTextAscii(ExpandConstants(script.CompileConstants, constant), value);
}

// The package's cache folder is hidden and compressed as the script asks, and keeps the feature
// selections for maintenance: in full after an installation, otherwise as an update of the
// file an earlier run saved.
void KeepCache(RunContext& ctx, ScriptHost& host, const std::string& msi_path) {
  if (ctx.ProductRemoved) return;
  const std::string folder =
      host.EngineCache().EngineCacheRoot(UseAllUsersCache(ctx, host, msi_path)) +
      PackageFolderName(ctx) + "\\";
  const bool compress = TextToBool(GetVariable(ctx.VariableStore, "Quib_COMPRESS_INSTALLER_CACHE"));
  // Also done again once the folder is made, so that a folder made here is hidden too.
  const auto hide_and_compress = [&] {
    ctx.seams.file_system->SetAttributes(folder, platform::kFileAttributeHidden);
    SetNtfsCompression(*ctx.seams.file_system, folder, compress);
  };
  hide_and_compress();
  if (ctx.Components.Names.empty() || !ForceDirectoriesAnsi(*ctx.seams.file_system, folder)) return;
  hide_and_compress();
  SaveFeatureSelections(ctx, folder + BaseName(msi_path) + ".dat",
                        ctx.FeatureSave ? SelectionsSave::kFull : SelectionsSave::kUpdate,
                        GetShortPath(*ctx.seams.file_system, folder));
}

}  // namespace

void FinishRun(RunContext& ctx, ScriptHost& host) {
  // Releasing the single-instance lock removes its marker file.
  ctx.SingleInstanceLock.reset();
  ctx.OpenReadFile.reset();
  host.Dialogs().HideTrayIcon();
  host.Dialogs().FreeDialogs();
}

bool IsSourceMediaGone(RunContext& ctx) {
  platform::FileSystem& fs = *ctx.seams.file_system;
  const std::string folder = GetVariable(ctx.VariableStore, "EXEDIR");
  if (fs.DriveType(folder) == platform::kDriveFixed) return false;
  const auto attributes = fs.Attributes(folder);
  return !attributes || (*attributes & platform::kFileAttributeDirectory) == 0;
}

bool UseAllUsersCache(RunContext& ctx, ScriptHost& host, const std::string& msi_path) {
  const std::string selections = host.EngineCache().EngineCacheRoot(false) +
                                 PackageFolderName(ctx) + "\\" + BaseName(msi_path) + ".dat";
  return !ctx.seams.file_system->Attributes(selections).has_value();
}

void RunCacheStep(RunContext& ctx, ScriptHost& host, const std::string& msi_path) {
  if (ConstantIs(ctx.Script, "#CACHESOURCES#", "FALSE") && ctx.Script.CacheMode == 2) {
    EmptyCachedMedia(*ctx.seams.file_system, ctx.Log,
                     host.EngineCache().EngineCacheRoot(UseAllUsersCache(ctx, host, msi_path)) +
                         ctx.Script.PackageCode + "\\");
  }
  KeepCache(ctx, host, msi_path);
}

void EndAfterMediumGone(RunContext& ctx, ScriptHost& host, const std::string& msi_path) {
  KeepCache(ctx, host, msi_path);
  ctx.Log.Write("  </RunScript>");
  ctx.Log.Write("  <Free>");
  CompiledScript& script = ctx.Script;
  script.StatementNames = {};
  script.StatementIds = {};
  script.ParameterLists.clear();
  script.PlugInStatements = {};
  ctx.Log.Write("  </Free>");
  ctx.Log.Write("  <CachedSupportDir>");
  host.EngineCache().DeleteSupportFolder();
  ctx.Log.Write("  </CachedSupportDir>");
  ctx.Log.Write("  <RemovableMediaPrematureEject>");
  ctx.Log.Write("  </RemovableMediaPrematureEject>");
  ctx.Log.Write("</Kestrova>");
}

std::string RuntimeErrorText(const RunContext& ctx, int statement_index,
                             const std::string& message) {
  const PrefixCodedLines& sources = ctx.Script.SourceLines;
  const std::string position = statement_index >= 0 && statement_index < sources.Count()
                                   ? sources.Get(statement_index)
                                   : std::string();
  const size_t star = position.find('*');
  const std::string file = position.substr(0, star);
  const int64_t line =
      star == std::string::npos ? 0 : StrToIntDef(std::string_view(position).substr(star + 1), 0);
  return ctx.Messages.Text(Msg::kRuntimeErrorInSetupScript) + "\r\rSource File: " + file +
         "\rLine Number: " + std::to_string(line + 1) + "\r\r" + message;
}

}  // namespace qex
