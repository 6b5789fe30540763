#pragma once

#include <cstdint>
#include <string_view>

#include "setup/context/run_context.h"

namespace qex {

// Markers of a progress report: take text and numbers from the progress variables (a pure
// heartbeat for a worker); leave the text alone.
inline constexpr std::string_view kProgressFromVariables = "$QUIB$";
inline constexpr std::string_view kProgressKeepText = "$IGNORE$";

// Any thread: records a progress report in the progress variables, each read and write under
// the store's lock on its own, and stamps the heartbeat Quib_LastDelegateTick. Position -1 leaves
// the numbers alone. A progress variable that is not a number raises EConvertError.
void ProgressDelegate(RunContext& ctx, std::string_view text, int64_t position, int64_t max,
                      int64_t min);

// Main thread, for work the main thread does itself while the dialog shows (the shell's pin
// verbs): records the report as ProgressDelegate does, then handles the waiting window messages
// so that the dialog stays responsive.
void MainThreadProgress(RunContext& ctx, std::string_view text, int64_t position, int64_t min,
                        int64_t max);

// A progress variable's number (64-bit); EConvertError for any other text.
int64_t ProgressNumber(std::string_view text);

// One locked read or write of the store's table.
std::string ReadLocked(TVariableManager& store, std::string_view name);
void WriteLocked(TVariableManager& store, std::string_view name, std::string_view value);

}  // namespace qex
