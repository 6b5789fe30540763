#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "setup/context/run_context.h"

namespace qex {

// The native change logs: four parallel files of lines at a base path (a path without
// extension), one line per entry in each, the same line number belonging to one entry.
inline constexpr std::array<std::string_view, 4> kNativeLogSuffixes = {
    ".native.elements.log", ".native.data.log", ".native.weight.log", ".native.bitness.log"};

// A log file longer than this is refused as damaged, so a hostile file cannot exhaust memory.
inline constexpr size_t kNativeLogMaxFileBytes = 64 * 1024 * 1024;

// The four file paths of a base, in the order of kNativeLogSuffixes.
std::array<std::string, 4> NativeLogPaths(std::string_view base);

// What the logs at a base hold.
struct NativeLogRead {
  // False when the logs are damaged beyond a torn last entry; `problem` then says how.
  bool ok = true;
  std::string problem;
  std::vector<NativeLogEntry> entries;
  // A torn last entry was skipped.
  bool skipped = false;
};

// Reads the four files; missing files hold no entries. A last entry cut short by a crash (a line
// without its line end, or one file holding one line more than another) is skipped with a
// debug-log line. Anything else that does not read (a weight or platform that is no such
// thing, files whose line counts differ by more than one, a file too long) refuses the logs.
NativeLogRead ReadNativeLogs(RunContext& ctx, std::string_view base);
// The same over the four file contents (nullopt for a missing file); `warnings` collects the
// skipped lines.
NativeLogRead ParseNativeLogs(const std::array<std::optional<std::string>, 4>& contents,
                              std::vector<std::string>& warnings);

// Appends the entries to the four files, creating them (and the base's folder) when missing. The
// data, weight and platform lines go first and the elements line last, so an entry cut short by
// a crash is one whose elements line is missing. Each call's lines are written through to the
// system before it returns (no buffer of the program's own). While HeldNativeLogFiles lives the
// files stay open between calls; otherwise each call closes them. False when a file cannot be
// written.
bool AppendNativeLogEntries(RunContext& ctx, std::string_view base,
                            const std::vector<NativeLogEntry>& entries);

// Closes the files held open for appending. Reading, rewriting and deleting the logs close them
// first, since the open files share reading with nobody who writes.
void CloseNativeLogFiles(NativeEngineState& native);

// Keeps the files that appends open held open for its lifetime (the engine's worker run).
class HeldNativeLogFiles {
 public:
  explicit HeldNativeLogFiles(RunContext& ctx);
  ~HeldNativeLogFiles();
  HeldNativeLogFiles(const HeldNativeLogFiles&) = delete;
  HeldNativeLogFiles& operator=(const HeldNativeLogFiles&) = delete;

 private:
  RunContext& ctx_;
};

// Replaces the four files by ones holding exactly `entries`; each file is written beside the old
// one and renamed over it. The base's folder is created when missing. False on failure.
bool WriteNativeLogFiles(RunContext& ctx, std::string_view base,
                         const std::vector<NativeLogEntry>& entries);

// All four files exist; otherwise, with `create` and none of them there, all four are created
// empty (true when that worked). False when only some exist.
bool NativeLogsExist(RunContext& ctx, std::string_view base, bool create);

// Removes the four files; true when none is left.
bool DeleteNativeLogFiles(RunContext& ctx, std::string_view base);

}  // namespace qex
