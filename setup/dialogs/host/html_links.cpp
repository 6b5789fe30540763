/*
 * Turns links of HTML pages into local paths and decides what a click or a meta refresh leads to.
 * Both decisions rest on FileUrlToPath, which decodes escapes first and then rewrites URL syntax
 * as a Windows path. The functions work on text alone: they open and start nothing and do not
 * check that a file exists, which is left to the caller.
 */
#include "setup/dialogs/host/html_links.h"

#include "setup/text/path_texts.h"
#include "setup/text/text.h"

namespace qex {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = AsciiUpper(c);
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string DecodeEscapes(std::string_view text) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    const size_t percent = text.find('%', i);
    if (percent == std::string_view::npos || percent == 0 || percent + 2 >= text.size()) break;
    const int high = HexValue(text[percent + 1]);
    const int low = HexValue(text[percent + 2]);
    if (high < 0 || low < 0) break;
    out.append(text.substr(i, percent - i));
    out.push_back(static_cast<char>(high * 16 + low));
    // Continuing behind the escape keeps its result from being read again: "a%2541" becomes
    // "a%41", not "aA".
    i = percent + 3;
  }
  out.append(text.substr(i));
  return out;
}

void RemoveFirst(std::string& text, std::string_view prefix) {
  // The search runs on a lower-case copy, so `prefix` must be given in lower case; the text that
  // stays keeps its case.
  const size_t at = AsciiLowerCase(text).find(prefix);
  if (at != std::string::npos) text.erase(at, prefix.size());
}

std::string ExtensionUpper(std::string_view path) {
  // Searching for both characters keeps a dot in a folder name from counting: "C:\a.b\readme" has
  // no extension.
  const size_t dot = path.find_last_of(".\\");
  if (dot == std::string_view::npos || path[dot] != '.') return "";
  return AsciiUpperCase(path.substr(dot));
}

}  // namespace

std::string FileUrlToPath(std::string_view text) {
  std::string path = DecodeEscapes(text);
  if (path.find('/') == std::string::npos) return path;
  if (AsciiLowerCase(path).find("file:///") != std::string::npos) {
    RemoveFirst(path, "file:///");
  } else {
    RemoveFirst(path, "file://");
  }
  for (char& c : path) {
    if (c == '|') c = ':';
    if (c == '/') c = '\\';
  }
  return path;
}

std::optional<std::string> MetaRefreshTarget(std::string_view folder, std::string_view url) {
  const std::string relative = FileUrlToPath(url);
  // The tests use the decoded path, so "a/%2E%2E/b" is seen as "a\..\b" and refused below.
  if (relative.empty() || relative.front() == '\\' || relative.find(':') != std::string::npos) {
    return std::nullopt;
  }
  size_t start = 0;
  while (start <= relative.size()) {
    const size_t end = std::min(relative.find('\\', start), relative.size());
    // Whole parts are compared, so a name such as "..b" passes. The last part has no "\" behind it
    // and ends at the text's size.
    if (relative.substr(start, end - start) == "..") return std::nullopt;
    start = end + 1;
  }
  return std::string(folder) + relative;
}

HotSpotAction ClassifyHotSpot(std::string_view link, std::string_view document) {
  HotSpotAction action;
  const std::string upper = AsciiUpperCase(link);
  const size_t colon = link.find(':');
  const bool local =
      colon == std::string_view::npos || colon <= 1 || upper.find("FILE:") != std::string::npos;
  if (!local) {
    if (upper.find("MAILTO:") != std::string::npos || upper.find("HTTP:") != std::string::npos) {
      action.Action = HotSpotAction::kOpenWithShell;
      action.Path = std::string(link);
    }
    return action;
  }
  std::string target(link.substr(0, 255));
  // A blank wins over "?": "tool.exe a?b" has the parameters "a?b". The cut comes before decoding,
  // so "my%20tool.exe /s" keeps the blank inside its file name.
  size_t cut = target.find(' ');
  if (cut == std::string::npos) cut = target.find('?');
  if (cut != std::string::npos) {
    action.Parameters = target.substr(cut + 1);
    target.erase(cut);
  }
  std::string path = FileUrlToPath(target);
  const bool absolute = path.starts_with("\\") || path.find(':') != std::string::npos;
  if (!absolute) path = ExtractFilePath(document) + path;
  const std::string extension = ExtensionUpper(path);
  if (extension == ".WAV") {
    action.Action = HotSpotAction::kPlaySound;
  } else if (extension == ".EXE") {
    action.Action = HotSpotAction::kStartProgram;
  } else {
    // Any other file stays with the viewer, which gets neither path nor parameters from here.
    action.Parameters.clear();
    return action;
  }
  action.Path = std::move(path);
  return action;
}

}  // namespace qex
