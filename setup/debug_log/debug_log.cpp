#include "setup/debug_log/debug_log.h"

#include <mutex>
#include <utility>

namespace qex {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

std::string Utf16LeBytes(const std::u16string& wide) {
  std::string bytes;
  bytes.reserve(wide.size() * 2);
  for (char16_t c : wide) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  return bytes;
}

// A line and CR LF: on the NT family converted to UTF-16LE with the ANSI code page (no
// terminator), on Windows 9x the ANSI bytes as they are.
std::string LineBytes(RunContext& ctx, bool windows_nt, std::string_view line) {
  std::string text(line);
  text.append(kLineEnd);
  if (!windows_nt) return text;
  return Utf16LeBytes(ctx.seams.locale->AnsiToUtf16(text));
}

std::string FolderOf(const std::string& path) {
  size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

// Appends to the log. The run's first write starts the file anew, its folder created first; a
// later write creates the file again when it is missing (removed meanwhile, or LOGGED names
// another file). The first-write flag stays set until a start succeeds, so the run's lines never
// go after an earlier run's. Called with DebugLogLock held.
void AppendToLog(RunContext& ctx, std::string_view bytes) {
  platform::FileSystem& fs = *ctx.seams.file_system;
  const std::string& path = ctx.DebugLogPath;
  if (!ctx.DebugLogFirstWrite && (fs.AppendFile(path, bytes) || fs.Attributes(path))) return;
  const std::string folder = FolderOf(path);
  if (!folder.empty()) fs.CreateFolderTree(folder);
  if (fs.WriteFile(path, bytes)) ctx.DebugLogFirstWrite = false;
}

}  // namespace

void SetDebugLogPath(RunContext& ctx, std::string path) {
  std::lock_guard<std::mutex> guard(ctx.DebugLogLock);
  ctx.DebugLogPath = std::move(path);
}

void WriteDebugLog(RunContext& ctx, std::string_view line) {
  std::lock_guard<std::mutex> guard(ctx.DebugLogLock);
  if (ctx.DebugLogPath.empty()) return;
  AppendToLog(ctx, LineBytes(ctx, ctx.seams.system_info->IsWindowsNT(), line));
}

void WriteDebugLogBlock(RunContext& ctx, const std::vector<std::string>& lines) {
  std::lock_guard<std::mutex> guard(ctx.DebugLogLock);
  if (ctx.DebugLogPath.empty()) return;
  const bool windows_nt = ctx.seams.system_info->IsWindowsNT();
  std::string bytes;
  for (const std::string& line : lines) bytes += LineBytes(ctx, windows_nt, line);
  AppendToLog(ctx, bytes);
}

}  // namespace qex
