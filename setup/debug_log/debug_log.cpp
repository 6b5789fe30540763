#include "setup/debug_log/debug_log.h"

#include <utility>

namespace qex {
namespace {

constexpr std::string_view kDebugLogLineEnd = "\r\n";

std::string DebugLogUtf16LeBytes(const std::u16string& wide) {
  std::string bytes;
  bytes.reserve(wide.size() * 2);
  for (char16_t c : wide) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  return bytes;
}

std::string DebugLogFolderOf(const std::string& path) {
  size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

}  // namespace

DebugLog::DebugLog(platform::FileSystem* file_system, platform::Locale* locale,
                   platform::SystemInfo* system_info)
    : file_system_(file_system), locale_(locale), system_info_(system_info) {}

void DebugLog::SetPath(std::string path) {
  std::lock_guard<std::mutex> guard(lock_);
  path_ = std::move(path);
}

std::string DebugLog::Path() const {
  std::lock_guard<std::mutex> guard(lock_);
  return path_;
}

void DebugLog::Write(std::string_view line) {
  std::lock_guard<std::mutex> guard(lock_);
  if (path_.empty()) return;
  Append(LineBytes(system_info_->IsWindowsNT(), line));
}

void DebugLog::WriteBlock(const std::vector<std::string>& lines) {
  std::lock_guard<std::mutex> guard(lock_);
  if (path_.empty()) return;
  const bool windows_nt = system_info_->IsWindowsNT();
  std::string bytes;
  for (const std::string& line : lines) bytes += LineBytes(windows_nt, line);
  Append(bytes);
}

// A line and CR LF: on the NT family converted to UTF-16LE with the ANSI code page (no
// terminator), on Windows 9x the ANSI bytes as they are.
std::string DebugLog::LineBytes(bool windows_nt, std::string_view line) const {
  std::string text(line);
  text.append(kDebugLogLineEnd);
  if (!windows_nt) return text;
  return DebugLogUtf16LeBytes(locale_->AnsiToUtf16(text));
}

// Appends to the log. The run's first write starts the file anew, its folder created first; a
// later write creates the file again when it is missing (removed meanwhile, or LOGGED names
// another file). The first-write flag stays set until a start succeeds, so the run's lines never
// go after an earlier run's. Called with the lock held.
void DebugLog::Append(std::string_view bytes) {
  platform::FileSystem& fs = *file_system_;
  if (!first_write_ && (fs.AppendFile(path_, bytes) || fs.Attributes(path_))) return;
  const std::string folder = DebugLogFolderOf(path_);
  if (!folder.empty()) fs.CreateFolderTree(folder);
  if (fs.WriteFile(path_, bytes)) first_write_ = false;
}

}  // namespace qex
