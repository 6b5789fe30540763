#include "setup/media/transfer_folder_files.h"

#include "platform/locale.h"
#include "setup/debug_log/debug_log.h"
#include "setup/system/file_checks.h"
#include "setup/system/file_searches.h"
#include "setup/system/file_utilities.h"
#include "setup/text/path_texts.h"

namespace qex {

bool TransferFolderFiles(RunContext& ctx, const std::string& source, const std::string& target,
                         bool move) {
  platform::FileSystem& fs = *ctx.seams.file_system;
  const std::string from_root = AddBackslash(source);
  const std::string to_root = AddBackslash(target);
  // A tree with names outside the ANSI code page is not touched here: the wide transfer takes it
  // whole.
  if (!AnsiSearchReachesAll(*ctx.seams.file_system, from_root)) {
    ctx.Log.Write("Media: " + source + " holds names outside the ANSI code page");
    return false;
  }
  for (const std::string& file : ListFiles(*ctx.seams.file_system, from_root + "*", true)) {
    const std::string relative = file.substr(from_root.size());
    const std::string to = to_root + relative;
    ForceDirectoriesAnsi(*ctx.seams.file_system, ExtractFilePath(to));
    bool done = false;
    if (move) {
      if (fs.Attributes(to)) {
        fs.SetAttributes(to, platform::kFileAttributeNormal);
        fs.RemoveFile(to);
      }
      done = fs.MoveFilePlain(file, to) == 0;
    } else {
      done = fs.CopyFileReplacing(file, to);
    }
    if (!done) {
      ctx.Log.Write("Media: " + file + " cannot be " + (move ? "moved" : "copied") + " to " + to);
      return false;
    }
  }
  if (move) {
    for (int pass = 0; pass < 3; ++pass)
      DeleteFolderContents(*ctx.seams.file_system, from_root, true);
    fs.RemoveFolder(RemoveBackslash(source));
  }
  return true;
}

namespace {

std::u16string WideFolderOf(const std::u16string& path) {
  const size_t cut = path.find_last_of(u'\\');
  return cut == std::u16string::npos ? std::u16string() : path.substr(0, cut);
}

// Removes what is left below `root` (with its trailing "\") and the folder itself.
void RemoveTreeWide(RunContext& ctx, const std::u16string& root) {
  platform::FileSystem& fs = *ctx.seams.file_system;
  for (const std::u16string& file : ListFilesWide(*ctx.seams.file_system, root))
    fs.RemoveFileWide(root + file);
  for (const std::u16string& folder : ListSubfoldersWide(*ctx.seams.file_system, root)) {
    fs.RemoveFolderWide(root + folder);
  }
  fs.RemoveFolderWide(WideFolderOf(root));
}

}  // namespace

bool TransferFolderFilesW(RunContext& ctx, const std::string& source, const std::string& target,
                          bool move) {
  platform::FileSystem& fs = *ctx.seams.file_system;
  platform::Locale& locale = *ctx.seams.locale;
  const std::u16string from_root = locale.AnsiToUtf16(AddBackslash(source));
  const std::u16string to_root = locale.AnsiToUtf16(AddBackslash(target));
  for (const std::u16string& relative : ListFilesWide(*ctx.seams.file_system, from_root)) {
    const std::u16string from = from_root + relative;
    const std::u16string to = to_root + relative;
    fs.CreateFolderTreeWide(WideFolderOf(to));
    bool done = false;
    if (move) {
      if (fs.AttributesWide(to)) fs.RemoveFileWide(to);
      done = fs.MoveFileWide(from, to);
    } else {
      done = fs.CopyFileWide(from, to);
    }
    if (!done) {
      ctx.Log.Write("Media: " + locale.Utf16ToAnsi(from) + " cannot be " +
                    (move ? "moved" : "copied") + " to " + locale.Utf16ToAnsi(to));
      return false;
    }
  }
  if (move) RemoveTreeWide(ctx, from_root);
  return true;
}

void CacheInstallerFile(RunContext& ctx, const std::string& source, const std::string& target,
                        bool compress) {
  if (ExtractFileDrive(target).empty()) return;
  platform::FileSystem& fs = *ctx.seams.file_system;
  if (fs.FileSize(source).value_or(0) == fs.FileSize(target).value_or(0)) return;
  const std::string folder = ExtractFilePath(target);
  ForceDirectoriesAnsi(*ctx.seams.file_system, folder);
  SetNtfsCompression(*ctx.seams.file_system, folder, compress);
  if (!fs.CopyFileReplacing(source, target)) {
    ctx.Log.Write("Media: " + source + " cannot be kept as " + target);
  }
}

}  // namespace qex
