#include "setup/media/transfer_folder_files.h"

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
  for (const std::string& file : ListFiles(ctx, from_root + "*", true)) {
    const std::string relative = file.substr(from_root.size());
    const std::string to = to_root + relative;
    ForceDirectoriesAnsi(ctx, ExtractFilePath(to));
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
    for (int pass = 0; pass < 3; ++pass) DeleteFolderContents(ctx, from_root, true);
    fs.RemoveFolder(RemoveBackslash(source));
  }
  return true;
}

void CacheInstallerFile(RunContext& ctx, const std::string& source, const std::string& target,
                        bool compress) {
  if (ExtractFileDrive(target).empty()) return;
  platform::FileSystem& fs = *ctx.seams.file_system;
  if (fs.FileSize(source).value_or(0) == fs.FileSize(target).value_or(0)) return;
  const std::string folder = ExtractFilePath(target);
  ForceDirectoriesAnsi(ctx, folder);
  SetNtfsCompression(ctx, folder, compress);
  if (!fs.CopyFileReplacing(source, target)) {
    ctx.Log.Write("Media: " + source + " cannot be kept as " + target);
  }
}

bool HasParentReference(const std::string& path) {
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find_first_of("\\/", start);
    if (end == std::string::npos) end = path.size();
    if (path.compare(start, end - start, "..") == 0) return true;
    start = end + 1;
  }
  return false;
}

bool IsContainedMediaPath(const std::string& path) {
  if (path.empty() || path.front() == '\\' || path.front() == '/') return false;
  if (path.find(':') != std::string::npos) return false;
  size_t start = 0;
  while (start < path.size()) {
    size_t end = path.find_first_of("\\/", start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    const bool last = end + 1 >= path.size();
    if (part.empty() && !last) return false;
    if (part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace qex
