#include "setup/system/file_utilities.h"

#include "setup/text/path_texts.h"

namespace qex {
namespace {

bool IsDots(const std::string& name) { return name == "." || name == ".."; }

}  // namespace

bool ForceDirectoriesAnsi(RunContext& ctx, const std::string& path) {
  platform::FileSystem& fs = *ctx.seams.file_system;
  fs.SetFileApisToAnsi();
  return fs.CreateFolderTree(path);
}

bool WideFileExists(RunContext& ctx, const std::u16string& path) {
  auto attributes = ctx.seams.file_system->AttributesWide(path);
  return attributes && (*attributes & platform::kFileAttributeDirectory) == 0;
}

uint64_t GetDriveFreeSpace(RunContext& ctx, const std::string& path) {
  return ctx.seams.file_system->FreeBytesForCaller(ExtractFileDrive(path)).value_or(0);
}

uint64_t GetDriveTotalSpace(RunContext& ctx, const std::string& path) {
  return ctx.seams.file_system->TotalBytes(ExtractFileDrive(path)).value_or(0);
}

void DeleteFolderContents(RunContext& ctx, const std::string& folder, bool recurse) {
  platform::FileSystem& fs = *ctx.seams.file_system;
  const std::string base = AddBackslash(folder);
  for (const platform::FoundEntry& entry : fs.Find(base + "*.*")) {
    const std::string path = base + entry.name;
    if ((entry.attributes & platform::kFileAttributeDirectory) == 0) {
      fs.SetAttributes(path, platform::kFileAttributeNormal);
      fs.RemoveFile(path);
    } else if (recurse && !IsDots(entry.name)) {
      if ((entry.attributes & platform::kFileAttributeReparsePoint) == 0) {
        DeleteFolderContents(ctx, path, true);
      }
      fs.RemoveFolder(path);
    }
  }
}

bool ScheduleDeleteOnReboot(RunContext& ctx, const std::string& file) {
  platform::FileSystem& fs = *ctx.seams.file_system;
  if (ctx.seams.system_info->IsWindowsNT()) return fs.DeleteOnRestart(file);
  auto short_path = fs.ShortPath(file);
  if (!short_path) return false;
  return fs.WriteIniValue(AddBackslash(ctx.seams.shell_folders->WindowsFolder()) + "wininit.ini",
                          "Rename", "NUL", *short_path);
}

void SetNtfsCompression(RunContext& ctx, const std::string& path, bool on) {
  ctx.seams.file_system->SetCompression(path, on);
}

std::u16string GetLongPathWide(RunContext& ctx, const std::u16string& path, bool check) {
  platform::FileSystem& fs = *ctx.seams.file_system;
  auto long_path = fs.LongPathWide(path);
  if (!long_path) return std::u16string();
  if (!check) return *long_path;
  auto found = fs.FindWide(*long_path);
  return found.empty() ? std::u16string() : found.front().name;
}

std::string GetShortPath(RunContext& ctx, const std::string& path) {
  return ctx.seams.file_system->ShortPath(path).value_or("");
}

std::string GetLongPath(RunContext& ctx, const std::string& path) {
  const std::string bare = DequoteFolder(path);
  const std::string folder = ExtractFilePath(bare);
  if (folder == bare) return bare;
  const std::string long_folder = GetLongPath(ctx, folder);
  for (const platform::FoundEntry& entry : ctx.seams.file_system->Find(bare)) {
    if (!IsDots(entry.name)) return AddBackslash(long_folder) + entry.name;
  }
  return path;
}

std::u16string AnsiToWideCP(RunContext& ctx, std::string_view text, uint32_t code_page) {
  return ctx.seams.locale->CodePageToUtf16(text, code_page);
}

}  // namespace qex
