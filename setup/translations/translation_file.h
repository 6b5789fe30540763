#pragma once

#include <string>

#include "setup/context/run_context.h"

namespace qex {

// Loads a translation file into the message table. The file holds a first block of
// MessageTable::kBlockLines lines, then sections of a language-name line and a block each. The
// first block always applies; then each section's block in turn, stopping after the section of
// the user's default UI language (so without one, the last section wins). Raises EInOutError
// when the file cannot be read.
void LoadMessageTable(RunContext& ctx, const std::string& file_name);

}  // namespace qex
