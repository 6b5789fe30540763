/*
 * Stores the native change log as four parallel text files in which line n of each file together
 * makes up entry n. Appending goes through the run's shared appender, which keeps the open files
 * and the base they belong to; reading, rewriting and deleting close it first. Parsing compares
 * the line counts of the four files to tell an entry cut off at the end, which is dropped with a
 * warning, from damage, which refuses the whole log. Text written by FormatLines is what
 * SplitLines and ParseNativeLogs take apart again, so both sides have to change together.
 */
#include "setup/native/native_log_files.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "setup/debug_log/debug_log.h"
#include "setup/text/number_text.h"
#include "setup/text/path_texts.h"
#include "setup/text/text.h"

namespace qex {
namespace {

// Positions in every array of four here. They must follow the order of kNativeLogSuffixes, because
// paths, contents and open files are matched by index alone.
constexpr size_t kElements = 0;
constexpr size_t kData = 1;
constexpr size_t kWeight = 2;
constexpr size_t kBitness = 3;

// The complete lines of a file (ended by CR LF or LF); a last piece without line end is torn.
struct FileLines {
  std::vector<std::string> lines;
  bool torn_tail = false;
};

// "a\r\nb\nc" gives the lines "a" and "b" and a torn tail, as "c" has no line end. Empty lines are
// kept, since dropping one would shift all later entries against the other files.
FileLines SplitLines(std::string_view bytes) {
  FileLines result;
  size_t start = 0;
  while (start < bytes.size()) {
    const size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) {
      result.torn_tail = true;
      break;
    }
    size_t length = end - start;
    if (length > 0 && bytes[start + length - 1] == '\r') --length;
    result.lines.emplace_back(bytes.substr(start, length));
    start = end + 1;
  }
  return result;
}

bool IsPackagePlatform(std::string_view text) {
  return text == "Win32" || text == "x64" || text == "ia64";
}

std::string Line(std::string_view text) { return std::string(text) + "\r\n"; }

// Adds exactly one line per entry to each text, which is what keeps the files in step. This holds
// only while no field contains a line feed.
std::array<std::string, 4> FormatLines(const std::vector<NativeLogEntry>& entries) {
  std::array<std::string, 4> texts;
  for (const NativeLogEntry& entry : entries) {
    texts[kElements] += Line(entry.Element);
    texts[kData] += Line(entry.Data);
    texts[kWeight] += Line(std::to_string(entry.Weight));
    texts[kBitness] += Line(entry.Bitness);
  }
  return texts;
}

// A base without a folder part needs no folder and succeeds.
bool EnsureFolder(platform::FileSystem& fs, std::string_view base) {
  const std::string folder = ExtractFilePath(base);
  return folder.empty() || fs.Attributes(RemoveBackslash(folder)) ||
         fs.CreateFolderTree(RemoveBackslash(folder));
}

// Opens the four files at their ends into the run's appender, creating them (and the base's
// folder) when missing.
bool OpenNativeLogsForAppending(RunContext& ctx, std::string_view base) {
  if (!EnsureFolder(*ctx.seams.file_system, base)) return false;
  platform::FileSystem& files = *ctx.seams.file_system;
  NativeLogAppender& appender = ctx.Native.Appender;
  const std::array<std::string, 4> paths = NativeLogPaths(base);
  for (size_t i = 0; i < paths.size(); ++i) {
    // Writing starts at the present size, so existing lines stay; a missing file has no size and
    // starts at 0.
    appender.Files[i] = files.OpenForWriting(paths[i], files.FileSize(paths[i]).value_or(0));
    if (!appender.Files[i]) {
      // Closes the files opened so far, so the appender holds either all four or none.
      CloseNativeLogFiles(ctx.Native);
      return false;
    }
  }
  // Set last, so a base is recorded only once all its files are open.
  appender.Base = base;
  return true;
}

}  // namespace

std::array<std::string, 4> NativeLogPaths(std::string_view base) {
  std::array<std::string, 4> paths;
  for (size_t i = 0; i < paths.size(); ++i)
    paths[i] = std::string(base) + std::string(kNativeLogSuffixes[i]);
  return paths;
}

// A missing file counts as one with no lines, so four missing files make a valid, empty log.
NativeLogRead ParseNativeLogs(const std::array<std::optional<std::string>, 4>& contents,
                              std::vector<std::string>& warnings) {
  NativeLogRead read;
  std::array<FileLines, 4> files;
  for (size_t i = 0; i < files.size(); ++i) {
    if (!contents[i]) continue;
    if (contents[i]->size() > kNativeLogMaxFileBytes) {
      read.ok = false;
      read.problem = "the file " + std::string(kNativeLogSuffixes[i]) + " is too long";
      return read;
    }
    files[i] = SplitLines(*contents[i]);
    if (files[i].torn_tail) {
      warnings.push_back("the last line of " + std::string(kNativeLogSuffixes[i]) +
                         " has no line end and is skipped");
    }
  }
  // Line counts of 5, 5, 5 and 4 yield four entries and a warning about entry 5; counts of 5, 5, 5
  // and 3 refuse the log.
  size_t fewest = std::numeric_limits<size_t>::max();
  size_t most = 0;
  for (const FileLines& file : files) {
    fewest = std::min(fewest, file.lines.size());
    most = std::max(most, file.lines.size());
  }
  if (most - fewest > 1) {
    read.ok = false;
    read.problem =
        "the four files hold " + std::to_string(fewest) + " to " + std::to_string(most) + " lines";
    return read;
  }
  if (most != fewest) {
    warnings.push_back("entry " + std::to_string(most) +
                       " is missing from some of the files and is skipped");
  }
  read.entries.reserve(fewest);
  for (size_t n = 0; n < fewest; ++n) {
    NativeLogEntry entry;
    entry.Element = files[kElements].lines[n];
    entry.Data = files[kData].lines[n];
    entry.Bitness = files[kBitness].lines[n];
    const std::optional<int64_t> weight = ParseDecimal(files[kWeight].lines[n]);
    // One bad entry refuses the log and drops the entries already read, so no caller can act on
    // part of it.
    if (!weight || *weight < 0 || !IsPackagePlatform(entry.Bitness) || entry.Element.empty()) {
      read.ok = false;
      read.problem = "entry " + std::to_string(n + 1) + " does not read";
      read.entries.clear();
      return read;
    }
    entry.Weight = *weight;
    read.entries.push_back(std::move(entry));
  }
  return read;
}

NativeLogRead ReadNativeLogs(RunContext& ctx, std::string_view base) {
  CloseNativeLogFiles(ctx.Native);
  std::array<std::optional<std::string>, 4> contents;
  const std::array<std::string, 4> paths = NativeLogPaths(base);
  for (size_t i = 0; i < paths.size(); ++i) {
    // A file that is absent stays nullopt, while one that is there but cannot be read is an error;
    // treating it as absent would make its entries look lost.
    if (ctx.seams.file_system->Attributes(paths[i])) {
      contents[i] = ctx.seams.file_system->ReadFile(paths[i]);
      if (!contents[i]) {
        NativeLogRead read;
        read.ok = false;
        read.problem = "the file " + paths[i] + " cannot be read";
        return read;
      }
    }
  }
  std::vector<std::string> warnings;
  NativeLogRead read = ParseNativeLogs(contents, warnings);
  // Every warning stands for something left out at the end, so their presence is the flag.
  read.skipped = !warnings.empty();
  for (const std::string& warning : warnings) {
    ctx.Log.Write("Native change logs " + std::string(base) + ": " + warning);
  }
  if (!read.ok) {
    ctx.Log.Write("Native change logs " + std::string(base) + " are damaged: " + read.problem);
  }
  return read;
}

bool AppendNativeLogEntries(RunContext& ctx, std::string_view base,
                            const std::vector<NativeLogEntry>& entries) {
  if (entries.empty()) return true;
  NativeLogAppender& appender = ctx.Native.Appender;
  // Checking the first file is enough, because the four are opened and closed together.
  if (appender.Base != base || !appender.Files[0]) {
    CloseNativeLogFiles(ctx.Native);
    if (!OpenNativeLogsForAppending(ctx, base)) return false;
  }
  const std::array<std::string, 4> texts = FormatLines(entries);
  bool written = true;
  // Cut short after the weight line of entry 5, data and weight hold 5 lines and the others 4,
  // which the reader accepts as four entries.
  for (size_t i : {kData, kWeight, kBitness, kElements}) {
    if (!appender.Files[i]->Write(texts[i])) {
      written = false;
      break;
    }
  }
  // A file that failed is opened again for the next entry, at its end as it is then.
  if (!written || !appender.Hold) CloseNativeLogFiles(ctx.Native);
  return written;
}

void CloseNativeLogFiles(NativeEngineState& native) {
  NativeLogAppender& appender = native.Appender;
  for (std::unique_ptr<platform::WritableFile>& file : appender.Files) file.reset();
  appender.Base.clear();
}

// Only sets the flag; the files are opened by the first append. Two of these must not overlap on
// one run, as the first to end clears the flag for both.
HeldNativeLogFiles::HeldNativeLogFiles(RunContext& ctx) : ctx_(ctx) {
  ctx_.Native.Appender.Hold = true;
}

HeldNativeLogFiles::~HeldNativeLogFiles() {
  ctx_.Native.Appender.Hold = false;
  ctx_.Native.Appender.HeldBase.clear();
  // Has to happen here, since appends made under the flag left the files open.
  CloseNativeLogFiles(ctx_.Native);
}

bool WriteNativeLogFiles(RunContext& ctx, std::string_view base,
                         const std::vector<NativeLogEntry>& entries) {
  CloseNativeLogFiles(ctx.Native);
  if (!EnsureFolder(*ctx.seams.file_system, base)) return false;
  platform::FileSystem& files = *ctx.seams.file_system;
  const std::array<std::string, 4> paths = NativeLogPaths(base);
  const std::array<std::string, 4> texts = FormatLines(entries);
  for (size_t i = 0; i < paths.size(); ++i) {
    const std::string next = paths[i] + ".~new";
    if (!files.WriteFile(next, texts[i]) || !files.MoveFileReplacing(next, paths[i])) {
      // Removes the leftover of the failed write or move; the log file at that path keeps its
      // former content.
      files.RemoveFile(next);
      return false;
    }
  }
  return true;
}

bool NativeLogsExist(RunContext& ctx, std::string_view base, bool create) {
  platform::FileSystem& files = *ctx.seams.file_system;
  const std::array<std::string, 4> paths = NativeLogPaths(base);
  const size_t existing =
      static_cast<size_t>(std::count_if(paths.begin(), paths.end(), [&](const std::string& path) {
        return files.Attributes(path).has_value();
      }));
  if (existing == paths.size()) return true;
  // With some files present nothing is created, because empty files beside filled ones would give
  // line counts that do not match.
  if (!create || existing != 0) return false;
  for (const std::string& path : paths) {
    if (!files.WriteFile(path, "")) {
      // A partial set would make the base unusable for later runs.
      DeleteNativeLogFiles(ctx, base);
      return false;
    }
  }
  return true;
}

// Goes on after a failure so that as many files as possible are removed, and reports the failure
// at the end. Files already missing count as gone.
bool DeleteNativeLogFiles(RunContext& ctx, std::string_view base) {
  CloseNativeLogFiles(ctx.Native);
  platform::FileSystem& files = *ctx.seams.file_system;
  bool all_gone = true;
  for (const std::string& path : NativeLogPaths(base)) {
    if (!files.Attributes(path)) continue;
    files.SetAttributes(path, platform::kFileAttributeNormal);
    if (!files.RemoveFile(path)) {
      ctx.Log.Write("Native change log " + path + " cannot be deleted");
      all_gone = false;
    }
  }
  return all_gone;
}

}  // namespace qex
