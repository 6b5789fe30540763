#pragma once

#include <string>

#include "setup/native/native_thread.h"

namespace qex {

// Placing one file from the setup's sources (or a local folder) at its target, as the file
// actions do ("Install Files", "Install Assembly", "Install Service", "Install ODBC Driver",
// "Copy/Move Local Files"). Call it inside the action's FileActionScope (action_frame.h).
//
// The steps, in order:
//  1. The overwrite rule (NATIVE_OVERWRITE, NATIVE_OVERWRITE_OLDER, the question): a file kept
//     ends with kKept, a cancel with kStop.
//  2. A target that exists is kept for the undo first (`log_replace`), then deleted; one in use
//     is renamed to <target>.<n> (deleted at restart), and when even that fails the file is
//     written to a new move file of the engine cache, which replaces the target at the next
//     restart (`at_restart`, and the run then needs a restart).
//  3. A missing target folder is made by a nested "Create Folder" (its failure: kStop).
//  4. The undo of the new file is recorded: "Create File" (`log_create`) or, for a move, a move
//     back to the source.
//  5. The copy or move with the retry pattern, with progress; `plain_fallback` tries the plain
//     call at once after a failed call with progress. A target that exists after a failed call
//     counts as written. A failure the user or the policy ignores drops the undo of step 4 and
//     ends with kFailed; a stop answer or a cancel ends with kStop.
struct PlaceFileOptions {
  bool log_create = true;
  bool log_replace = true;
  bool move = false;
  bool plain_fallback = false;
  // The plain call adds the file's size as progress (also always while the queue is replayed).
  bool plain_progress = false;
  // The error question names the source too: source CR "->" CR target.
  bool subject_with_source = false;
};

enum class PlaceEnd { kPlaced, kKept, kFailed, kStop };

struct PlacedFile {
  PlaceEnd end = PlaceEnd::kFailed;
  // The file replaces the target only at the next restart.
  bool at_restart = false;
  // Where the bytes went: the target, or the file that replaces it at restart.
  std::string written;
};

PlacedFile PlaceNativeFile(TNativeThread& thread, const std::string& source,
                           const std::string& target, const PlaceFileOptions& options);

// What the overwrite question shows of the new and the existing file, and whether the new one
// counts as newer: by the four version numbers when both have a version resource, never when
// only the existing one has, else by the modification time (strictly later).
NativeFileFacts CompareFileVersions(RunContext& ctx, const std::string& new_file,
                                    const std::string& old_file);

// The modification time of a file as the engine shows it (short date and long time), or
// "<unknown date>".
std::string FileDateText(RunContext& ctx, const std::string& file);

}  // namespace qex
