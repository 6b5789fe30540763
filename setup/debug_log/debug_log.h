#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "setup/context/run_context.h"

namespace qex {

// The debug log: the file named by /l= (or LOGGED), one line per call, each ended by CR LF,
// without time stamp or prefix. Lines are UTF-16LE without byte-order mark on the NT family and
// ANSI text on Windows 9x. The run's first write creates the log's folder and starts the file
// anew; a later write creates the file when it is missing. The file is opened for each write, so
// Windows Installer may append to it in between.
// Writes never fail loudly: a line that cannot be written is lost and the next write tries again.

// Names the log's file; empty switches the log off.
void SetDebugLogPath(RunContext& ctx, std::string path);

// Appends one line; does nothing without a log. Safe from any thread.
void WriteDebugLog(RunContext& ctx, std::string_view line);

// Appends several lines in one write, as the installer-run header does.
void WriteDebugLogBlock(RunContext& ctx, const std::vector<std::string>& lines);

}  // namespace qex
