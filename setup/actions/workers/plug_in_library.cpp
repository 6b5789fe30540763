/*
 * Turns a plug-in statement's media folder and library name into a path before the call.
 * LocatePlugInLibrary settles the plain cases itself: support folder, refused path, fetched media,
 * library at hand. Only cache mode 3 with the library absent goes on to FindInstalledLibrary,
 * which can move the source and media roots and ask for folders in a loop. The moved roots outlast
 * the call.
 */
#include "setup/actions/workers/plug_in_library.h"

#include "setup/debug_log/debug_log.h"
#include "setup/run/engine_cache.h"
#include "setup/run/statement_media.h"
#include "setup/system/file_checks.h"
#include "setup/system/shell_folder_paths.h"
#include "setup/text/exceptions.h"
#include "setup/text/path_texts.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

std::string LibraryBelowMediaRoot(const PrologueState& prologue, const std::string& media_folder,
                                  const std::string& library) {
  return prologue.MediaRoot + AddBackslash(media_folder) + library;
}

void UseMediaRoot(RunContext& ctx, const std::string& root) {
  ctx.Log.Write("Plug-in media looked for in " + root);
  ctx.SourceRoot = root;
  ctx.Prologue.MediaRoot = root;
}

// The folder the user picked that holds the media marker, or its data\ subfolder that does;
// empty when the user refused (a silent run always does).
std::string AskForMediaRoot(RunContext& ctx, ScriptHost& host) {
  if (ctx.SilentMode) return "";
  // Lasts until this function returns, so one pause covers all dialogs of the loop.
  const ProgressPause pause = PauseDialogProgress(host.Dialogs(), false);
  platform::FileSystem& fs = *ctx.seams.file_system;
  const std::string& marker = ctx.MediaMarker;
  for (;;) {
    std::string picked;
    if (!BrowseForFolder(*ctx.seams.ui, ctx.Messages.Text(Msg::kLocateSetupSources), "", picked,
                         ctx.DialogWindowHandle)) {
      return "";
    }
    const std::string folder = AddBackslash(picked);
    for (const std::string& candidate : {folder, folder + "data\\"}) {
      if (FileExistsAnsi(fs, candidate + marker)) return candidate;
    }
  }
}

// Cache mode 3: the installed product's folder, unless the media are at hand where the run
// started; then the folders the user picks, until the library is there or the user refuses.
std::string FindInstalledLibrary(RunContext& ctx, ScriptHost& host, const std::string& media_folder,
                                 const std::string& library) {
  platform::FileSystem& fs = *ctx.seams.file_system;
  if (!FileExistsAnsi(fs, ctx.SourceRoot + ctx.MediaMarker)) {
    UseMediaRoot(ctx, InstalledSetupFolder(ctx));
  } else {
    ctx.Prologue.MediaRoot = ctx.SourceRoot;
  }
  std::string path = LibraryBelowMediaRoot(ctx.Prologue, media_folder, library);
  while (!FileExistsAnsi(fs, path)) {
    const std::string root = AskForMediaRoot(ctx, host);
    if (root.empty()) {
      // Without ABORTONERROR the loop just ends, and the path returned names a file that does not
      // exist.
      if (TextToBool(GetVariable(ctx.VariableStore, "ABORTONERROR"))) {
        throw Exception(ctx.Messages.Text(Msg::kSetupSourcesNotFound));
      }
      break;
    }
    UseMediaRoot(ctx, root);
    path = LibraryBelowMediaRoot(ctx.Prologue, media_folder, library);
  }
  return path;
}

}  // namespace

PlugInLibrary LocatePlugInLibrary(RunContext& ctx, ScriptHost& host,
                                  const std::string& media_folder, const std::string& library) {
  // Only the file name counts here: D:\dev\plugins\sample.dll becomes sample.dll in the support
  // folder.
  if (media_folder.empty()) return {AddBackslash(ctx.SupportFolder) + ExtractFileName(library)};
  // Checked before the cache mode, so a refused path causes no fetch and no question.
  if (!IsContainedMediaPath(media_folder) || !IsContainedMediaPath(library)) {
    ctx.Log.Write("Plug-in library " + library + " of media folder " + media_folder +
                  " leaves the setup's media: refused");
    return {};
  }
  if (ctx.Script.CacheMode == 2) {
    if (!FetchStatementMedia(ctx, host, media_folder)) return {.Path = {}, .EndRun = true};
    return {LibraryBelowMediaRoot(ctx.Prologue, media_folder, library)};
  }
  const std::string path = LibraryBelowMediaRoot(ctx.Prologue, media_folder, library);
  // Only mode 3 looks at the disk; the other modes return the path whether or not the file exists.
  if (ctx.Script.CacheMode != 3 || FileExistsAnsi(*ctx.seams.file_system, path)) return {path};
  return {FindInstalledLibrary(ctx, host, media_folder, library)};
}

}  // namespace qex
