#pragma once

#include <string>
#include <vector>

#include "setup/context/run_context.h"

namespace qex {

// One file of a header of the script's file list.
struct NativeHeaderFile {
  // The file in the setup's data folder.
  std::string Source;
  // The path relative to the data folder, as the list holds it.
  std::string RelativePath;
  // The pair's second element: the target subfolder (Install Files), the setup library's name
  // (Install ODBC Driver) or the assembly name for its removal (Install Assembly).
  std::string Second;
};

// The files of `header` in the script's header file list: the pairs after the header's own pair
// ("<header>", "NEWHEADER") up to the next header or the end of the list. Empty for an unknown
// header.
std::vector<NativeHeaderFile> NativeHeaderFiles(RunContext& ctx, const std::string& header);

}  // namespace qex
