/*
 * Keeps a package's folder in the engine cache: fills it after an installation, marks an
 * advertisement in it and deletes it after a removal. These operations all get the path from
 * PackageCacheFolder, so ALLUSERS and the package code must be the same at removal as at filling
 * for the same folder to be found. File operations that fail are mostly logged and passed over, so
 * a cache problem does not stop the run.
 */
#include "setup/statements/install/engine_cache_copy.h"

#include <vector>

#include "platform/archive_library.h"
#include "setup/components/feature_selections.h"
#include "setup/debug_log/debug_log.h"
#include "setup/native/native_log_writer.h"
#include "setup/native/native_settings.h"
#include "setup/run/engine_cache.h"
#include "setup/system/file_checks.h"
#include "setup/system/file_searches.h"
#include "setup/system/file_utilities.h"
#include "setup/system/module_paths.h"
#include "setup/text/path_texts.h"
#include "setup/variables/property_record.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

// A null module stands for the running program itself, so the name is right even if the setup was
// renamed.
std::string SetupFileName(const platform::Platform& seams) {
  std::string path;
  GetModuleFileNameSafe(seams, nullptr, path, 260);
  return ExtractFileName(path);
}

std::string PackageBaseName(const PrologueState& prologue) {
  return ExtractFileNameNoExt(prologue.InstallerPackagePath);
}

// Both folders must end in a backslash, as the name is appended directly. A missing source is
// skipped without a log entry.
void CopyIntoCache(RunContext& ctx, const std::string& file, const std::string& folder) {
  platform::FileSystem& fs = *ctx.seams.file_system;
  const std::string source = ctx.ExeFolder + file;
  if (!FileExistsAnsi(*ctx.seams.file_system, source)) return;
  const std::string target = folder + file;
  // A read-only file from an earlier run would block the replacement, so its attributes are reset
  // first.
  if (fs.Attributes(target)) fs.SetAttributes(target, platform::kFileAttributeNormal);
  if (!fs.CopyFileReplacing(source, target)) {
    ctx.Log.Write("Engine cache: " + source + " cannot be copied to " + target);
  }
}

// Each line ends in CR LF. An empty list still writes a file, of length zero, which
// FillEngineCache uses for the product code marker.
void WriteLines(platform::FileSystem& fs, DebugLog& log, const std::string& file,
                const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  if (!fs.WriteFile(file, text)) {
    log.Write("Engine cache: " + file + " cannot be written");
  }
}

// The folder is deleted with its contents; when it is still there (a file in it is in use), it
// is moved aside as ~<n> in the cache root and removed at the next restart.
void DeleteCacheFolder(const platform::Platform& seams, DebugLog& log, const std::string& folder) {
  platform::FileSystem& fs = *seams.file_system;
  DeleteFolderContents(fs, folder, true);
  fs.RemoveFolder(RemoveBackslash(folder));
  if (!DirectoryExistsAnsi(fs, folder)) return;
  const std::string root = ExtractFilePath(RemoveBackslash(folder));
  std::string aside;
  // Takes the first free name, since earlier removals may still await their restart: with ~0 and
  // ~1 present the folder becomes ~2.
  for (int n = 0;; ++n) {
    aside = root + "~" + std::to_string(n);
    if (!fs.Attributes(aside)) break;
  }
  if (!fs.MoveFolder(folder, aside)) {
    log.Write("Engine cache: " + folder + " cannot be deleted or moved aside");
    return;
  }
  // Whatever the pass left (the running setup program and the archive library it loaded, and
  // any other file still in use) goes at the restart: the files, then each subfolder after its
  // own subfolders, then the folder, as a folder is removed only once it is empty.
  std::vector<std::string> entries = ListFiles(fs, aside + "\\*", true);
  for (std::string& subfolder : ListSubfolders(fs, aside, true)) {
    entries.push_back(std::move(subfolder));
  }
  entries.push_back(aside);
  for (const std::string& entry : entries) {
    if (!ScheduleDeleteOnReboot(seams, entry)) {
      log.Write("Engine cache: " + entry + " cannot be deleted at the next restart");
    }
  }
}

}  // namespace

// The result ends in a backslash, and callers append file names to it directly.
std::string PackageCacheFolder(RunContext& ctx) {
  return GetEngineCacheRoot(ctx, TextToBool(GetVariable(ctx.VariableStore, "ALLUSERS"))) +
         ctx.Script.PackageCode + "\\";
}

void FillEngineCache(ScriptRun& run, bool native) {
  RunContext& ctx = run.ctx;
  const std::string folder = PackageCacheFolder(ctx);
  const bool compress = TextToBool(GetVariable(ctx.VariableStore, "Quib_COMPRESS_INSTALLER_CACHE"));
  // A failure here does not end the work; the copies and writes below then report their own
  // errors.
  if (!ForceDirectoriesAnsi(*ctx.seams.file_system, folder)) {
    ctx.Log.Write("Engine cache: " + folder + " cannot be created");
  }
  // Done before the copying, because new files in an NTFS folder take over its compression state.
  SetNtfsCompression(*ctx.seams.file_system, folder, compress);
  if (ctx.Script.CacheMode == 2)
    WriteLines(*ctx.seams.file_system, ctx.Log, folder + ctx.Script.ProductCode, {});
  const std::string package = ExtractFileName(ctx.Prologue.InstallerPackagePath);
  for (const std::string& file :
       {SetupFileName(ctx.seams), package, ctx.BaseName + ".res",
        std::string(platform::kArchiveLibraryName), std::string("setup.bmp")}) {
    // An empty name would make source and target the folders themselves.
    if (!file.empty()) CopyIntoCache(ctx, file, folder);
  }
  const std::string base = folder + PackageBaseName(ctx.Prologue);
  SaveFeatureSelections(ctx, base + ".dat", SelectionsSave::kFull,
                        GetShortPath(*ctx.seams.file_system, folder));
  WriteLines(*ctx.seams.file_system, ctx.Log, base + ".par",
             SavedPropertyRecord(ctx, ctx.Prologue.InstallerProperties));
  WriteLines(*ctx.seams.file_system, ctx.Log, base + ".lnk", ctx.Shortcuts.Pins);
  if (native) run.host.Native().NativeSpooler("PIN", 0, false);
  if (!run.language.empty()) {
    WriteLines(*ctx.seams.file_system, ctx.Log, base + ".lan", {run.language});
  } else {
    // Removes the file of an earlier run, so that no outdated language stays in the cache.
    ctx.seams.file_system->RemoveFile(base + ".lan");
  }
}

void UpdateAdvertiseMarker(RunContext& ctx, bool advertised) {
  const std::string marker = PackageCacheFolder(ctx) + "__ad";
  if (!advertised) {
    // The result is not checked, as after an ordinary run there is usually no marker to remove.
    ctx.seams.file_system->RemoveFolder(marker);
    return;
  }
  if (!ForceDirectoriesAnsi(*ctx.seams.file_system, marker)) {
    ctx.Log.Write("Engine cache: " + marker + " cannot be created");
  }
  SetNtfsCompression(*ctx.seams.file_system, marker,
                     TextToBool(GetVariable(ctx.VariableStore, "Quib_COMPRESS_INSTALLER_CACHE")));
}

void RemoveEngineCache(ScriptRun& run, bool native) {
  RunContext& ctx = run.ctx;
  // MODIFY counts only under the native engine; SAVEDATA keeps the folder on both paths.
  if (TextToBool(GetVariable(ctx.VariableStore, "SAVEDATA")) ||
      (native && TextToBool(GetVariable(ctx.VariableStore, "MODIFY")))) {
    return;
  }
  const std::string folder = PackageCacheFolder(ctx);
  const bool loaded = IsNativeInstanceInstalled(ctx);
  // Must come before the deletion: the logs lie in the cache folder and afterwards exist only in
  // memory.
  if (loaded) LoadNativeLogs(ctx);
  if (ctx.Script.CacheMode == 2) ctx.seams.file_system->RemoveFile(folder + ctx.Script.ProductCode);
  DeleteCacheFolder(ctx.seams, ctx.Log, folder);
  if (!loaded) return;
  if (native && GetVariable(ctx.VariableStore, "NATIVE_LOGGING").empty()) {
    // The logs lay in the cache folder: with the installation gone they go with it.
    ctx.Native.Loaded.clear();
    ctx.Native.LogsLoaded = false;
  } else {
    // Writes the logs back from memory after the deletion took their files. This happens on the
    // installer path, or when NATIVE_LOGGING is set.
    SaveNativeLogs(ctx);
  }
}

}  // namespace qex
