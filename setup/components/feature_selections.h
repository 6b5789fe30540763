#pragma once

#include <string>

#include "setup/context/run_context.h"

namespace qex {

// The feature-selections file: the component table, the target folders, the installer-cache
// folder and the variables that go along with an installed instance. An ANSI text file of lines
// ended by CR LF:
//   the component names, the selected flags, the deleted, hidden and locked components and the
//   sizes list (name, size, ...), each list ended by a line "$";
//   TARGETDIR, ALLUSERS, STARTMENU and the installer-cache folder (8.3 form; empty from the
//   statement), one line each;
//   then pairs of lines, name and value (line breaks as "$NEWLINE$"): every persisted variable,
//   "QUIB64WOW" with the package platform, "OVERRIDECACHE" and "NATIVE_ENGINE" with their values.
//
// A save goes to "<file>.dat" first and replaces the file only when written whole. A load reads
// the whole file before it changes anything: a file that does not read as such a file changes
// nothing (the reason goes to the debug log).

enum class SelectionsSave {
  // The whole file from the current state.
  kFull,
  // An existing file keeps its lists and its four lines; the pairs after them are written anew.
  // A missing file is not created.
  kUpdate,
};

enum class SelectionsLoad {
  // The statement's load: defined components take their saved flags; the deleted, hidden and
  // locked lists are replaced; sizes and the installer-cache folder are not taken.
  kMerge,
  // The engine's load of the installed instance: the six lists are appended to the table's, the
  // installer-cache folder is kept as the previous one.
  kDirect,
};

// Adds a variable name to the ones the selections carry (once, names without regard to case).
void AddPersistedVariable(std::vector<std::string>& persisted, const std::string& name);

// True when the file was written (an update save of a missing file counts as done).
bool SaveFeatureSelections(RunContext& ctx, const std::string& file, SelectionsSave mode,
                           const std::string& installer_cache_folder);
// True when the file was read and applied; false when it is missing or does not read.
bool LoadFeatureSelections(RunContext& ctx, const std::string& file, SelectionsLoad mode);

// The installed instance's selections, loaded directly; their selected components' sizes become
// the installed size.
void LoadInstalledSelections(RunContext& ctx, const std::string& file);

}  // namespace qex
