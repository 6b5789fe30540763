/*
 * Takes path texts apart and checks them purely as text, without looking at a disk. NameStart and
 * ExtensionDot find the two cutting positions that the folder, name and extension functions share,
 * so folder part and name joined together give the path back. The two checks at the end walk a
 * path component by component and, unlike the splitting functions, also treat "/" as a separator.
 */
#include "setup/text/path_texts.h"

#include <algorithm>

namespace qex {
namespace {

// Position just after the folder part (its last "\" or the drive's ":").
size_t NameStart(std::string_view path) {
  size_t cut = path.find_last_of("\\:");
  // With no separator npos becomes 0, so a bare name has an empty folder part.
  return cut == std::string_view::npos ? 0 : cut + 1;
}

// Position of the extension's "." in the name, or npos.
size_t ExtensionDot(std::string_view path) {
  size_t dot = path.find_last_of('.');
  // In "C:\a.b\readme" the dot is at 4 and the name starts at 7, so the dot belongs to a folder.
  if (dot == std::string_view::npos || dot < NameStart(path)) return std::string_view::npos;
  return dot;
}

}  // namespace

std::string AddBackslash(std::string_view path) {
  std::string result(path);
  if (!result.empty() && result.back() != '\\') result.push_back('\\');
  return result;
}

std::string RemoveBackslash(std::string_view path) {
  if (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  return std::string(path);
}

std::string ExtractFileDrive(std::string_view path) {
  if (path.size() >= 2 && path[1] == ':') return std::string(path.substr(0, 2));
  if (path.starts_with("\\\\")) {
    const size_t server_end = path.find('\\', 2);
    if (server_end == std::string_view::npos) return std::string(path);
    // For "\\server\share\x" this cuts at index 14; without a further "\" find gives npos and
    // substr keeps the whole text.
    return std::string(path.substr(0, path.find('\\', server_end + 1)));
  }
  return std::string();
}

std::string ExtractFilePath(std::string_view path) {
  return std::string(path.substr(0, NameStart(path)));
}

std::string ExtractFileName(std::string_view path) {
  return std::string(path.substr(NameStart(path)));
}

std::string ExtractFileNameNoExt(std::string_view path) {
  size_t dot = ExtensionDot(path);
  std::string_view stem = dot == std::string_view::npos ? path : path.substr(0, dot);
  return ExtractFileName(stem);
}

std::string ExtensionWithoutDot(std::string_view path) {
  size_t dot = ExtensionDot(path);
  return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot + 1));
}

std::string RemoveQuotes(std::string_view path) {
  std::string result(path);
  std::erase(result, '"');
  return result;
}

// Quotes must go first: in a quoted folder the closing quote hides the trailing "\" from
// RemoveBackslash.
std::string DequoteFolder(std::string_view path) { return RemoveBackslash(RemoveQuotes(path)); }

std::string Int64ToText(int64_t value) { return std::to_string(value); }

bool HasParentReference(const std::string& path) {
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find_first_of("\\/", start);
    if (end == std::string::npos) end = path.size();
    // Compares the whole component, so "a..b" does not count as a parent reference.
    if (path.compare(start, end - start, "..") == 0) return true;
    start = end + 1;
  }
  return false;
}

bool IsContainedMediaPath(const std::string& path) {
  if (path.empty() || path.front() == '\\' || path.front() == '/') return false;
  // A colon is refused at any position, not just after a drive letter.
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
