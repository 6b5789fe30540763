#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace qex {

// One entry of the native change logs: the inverse of one change, as its four lines.
struct NativeLogEntry {
  // The inverse action's name.
  std::string Element;
  // The inverse's data items as comma text.
  std::string Data;
  // The entry's progress weight.
  int64_t Weight = 0;
  // The package platform when the change was made ("Win32", "x64" or "ia64").
  std::string Bitness;

  bool operator==(const NativeLogEntry&) const = default;
};

// Entries of the run written one after the other at one base.
struct NativeLogSegment {
  std::string Base;
  size_t Start = 0;
  size_t Count = 0;
};

// The four change-log files of one base held open for appending while the engine's worker runs,
// so that each entry costs one write a file instead of opening and closing them.
struct NativeLogAppender {
  std::string Base;
  // In the order of the log suffixes; empty while nothing is held.
  std::array<std::unique_ptr<platform::WritableFile>, 4> Files;
  // Set while the worker runs: the files stay open between entries.
  bool Hold = false;
  // While held: the log base the worker's first entry found, kept for its other entries (what
  // it depends on, variables and the engine cache registration, changes only between workers).
  std::string HeldBase;
};

// What the native install engine keeps for the run. Written by the native worker while it runs
// and by the main thread between workers (the main thread waits while the worker runs).
struct NativeEngineState {
  // Actions queued until "Apply Changes": four lines each (action name, 1-based statement
  // number, description, package platform).
  std::vector<std::string> Queue;
  // Lines an install statement puts before the description of the action it spools.
  std::vector<std::string> DescriptionPrefix;
  // The progress total of the queued actions.
  int64_t SpooledWeight = 0;
  // The last spooler run: 1 success, 0 failure, -1 exception; its error text; its end.
  int32_t Result = 0;
  std::string ErrorText;
  bool Done = false;
  // A change waits for the next restart of Windows.
  bool RebootNeeded = false;
  // The change-log entries this run wrote, in order, and where they went: one segment per run
  // of entries written at one base, with the number of entries the logs there held before.
  std::vector<NativeLogEntry> RunEntries;
  std::vector<NativeLogSegment> RunSegments;
  // Logs loaded before the engine cache moves, and the base they were loaded from.
  std::vector<NativeLogEntry> Loaded;
  std::string LoadedBase;
  bool LogsLoaded = false;
  NativeLogAppender Appender;
  // The installed instance's taskbar pin list (UNPIN), one entry a line; this run's list (PIN,
  // saved as <setup name>.lnk) is RunContext::Shortcuts.Pins.
  std::vector<std::string> InstalledPinList;
};

}  // namespace qex
