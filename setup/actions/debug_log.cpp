/*
 * Appends lines to the run's debug log, as UTF-16 on the NT family and as the given bytes
 * elsewhere. SetDebugLogPath, WriteDebugLog and WriteDebugLogBlock share the path and the
 * first-write flag in the RunContext and hold DebugLogLock throughout. The two writers return
 * early without a path, let PrepareLogFile start the file where needed, and then append.
 */
#include "setup/actions/debug_log.h"

#include <mutex>
#include <utility>

namespace qex {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Puts the low byte first whatever the machine's own order: U+20AC becomes AC 20.
std::string Utf16LeBytes(const std::u16string& wide) {
  std::string bytes;
  bytes.reserve(wide.size() * 2);
  for (char16_t c : wide) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  return bytes;
}

std::string WideLineBytes(RunContext& ctx, std::string_view line) {
  std::string text(line);
  // Added before the conversion, so that the line end is widened too.
  text.append(kLineEnd);
  return Utf16LeBytes(ctx.seams.locale->AnsiToUtf16(text));
}

std::string LineBytes(RunContext& ctx, bool windows_nt, std::string_view line) {
  if (windows_nt) return WideLineBytes(ctx, line);
  std::string bytes(line);
  bytes.append(kLineEnd);
  return bytes;
}

// Keeps the separator: C:\logs\run.txt gives C:\logs\, and a bare file name gives an empty text.
std::string FolderOf(const std::string& path) {
  size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

// Starts the file anew (its folder created first) on the run's first write, and also when it is
// missing if `restart_when_missing`. The first-write flag stays set until a start succeeds, so
// the run's lines never go after an earlier run's. Called with DebugLogLock held.
bool PrepareLogFile(RunContext& ctx, bool restart_when_missing) {
  platform::FileSystem& fs = *ctx.seams.file_system;
  const std::string& path = ctx.DebugLogPath;
  bool restart = ctx.DebugLogFirstWrite || (restart_when_missing && !fs.Attributes(path));
  if (!restart) return true;
  const std::string folder = FolderOf(path);
  if (!folder.empty()) fs.CreateFolderTree(folder);
  if (!fs.WriteFile(path, std::string_view())) return false;
  ctx.DebugLogFirstWrite = false;
  return true;
}

}  // namespace

// An empty path turns the log off. DebugLogFirstWrite is left as it is.
void SetDebugLogPath(RunContext& ctx, std::string path) {
  std::lock_guard<std::mutex> guard(ctx.DebugLogLock);
  ctx.DebugLogPath = std::move(path);
}

void WriteDebugLog(RunContext& ctx, std::string_view line) {
  std::lock_guard<std::mutex> guard(ctx.DebugLogLock);
  if (ctx.DebugLogPath.empty()) return;
  if (!PrepareLogFile(ctx, false)) return;
  if (ctx.seams.windows_version->IsWindowsNT()) {
    WriteWideLine(ctx, ctx.DebugLogPath, line);
  } else {
    ctx.seams.file_system->AppendFile(ctx.DebugLogPath, LineBytes(ctx, false, line));
  }
}

// Joins the lines into one append and, unlike WriteDebugLog, starts the log again if it went
// missing during the run.
void WriteDebugLogBlock(RunContext& ctx, const std::vector<std::string>& lines) {
  std::lock_guard<std::mutex> guard(ctx.DebugLogLock);
  if (ctx.DebugLogPath.empty()) return;
  if (!PrepareLogFile(ctx, true)) return;
  const bool windows_nt = ctx.seams.windows_version->IsWindowsNT();
  std::string bytes;
  for (const std::string& line : lines) bytes += LineBytes(ctx, windows_nt, line);
  ctx.seams.file_system->AppendFile(ctx.DebugLogPath, bytes);
}

// Takes no lock itself, because WriteDebugLog calls it with the non-recursive DebugLogLock held.
bool WriteWideLine(RunContext& ctx, const std::string& path, std::string_view line) {
  return ctx.seams.file_system->AppendFile(path, WideLineBytes(ctx, line));
}

}  // namespace qex
