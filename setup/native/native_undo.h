#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "setup/native/native_thread.h"

namespace qex {

// How a step with the engine's retry pattern ended.
enum class StepEnd { kDone, kSkipped, kStop };

// Runs `step` until it works, or until the error processor says to skip it or to stop the run.
// `step` gives false with the error's text when it failed.
StepEnd RetryStep(TNativeThread& thread, const std::function<bool(std::string& error)>& step);
// The same for a step that fails with a system error code: the question shows the system's text
// for the code, an empty line and `subject`. A failure without a code (0) asks nothing and
// counts as skipped.
StepEnd RetryCodedStep(TNativeThread& thread, const std::string& subject,
                       const std::function<bool(uint32_t& code)>& step);

// Undoes recorded changes from the last to the first, each with its weight of progress (the
// progress runs down during a rollback). Uninstall replays the change logs at the log base and
// stops at a cancel; a rollback undoes only the changes this run recorded, runs to its end, and
// takes the entries it undid out of the logs. Result 1 when every entry was processed, 0 when
// the replay stopped or the logs are damaged (with the error text then).
NativeRunEnd UndoNativeChanges(TNativeThread& thread, bool uninstall);

// The data items of an entry of the inverse kind `inverse`: its comma text; for a kind whose
// target was recorded as comma text, an only item read again as comma text as long as that
// changes it. A plain path or name stays one item even with blanks in it.
NativeUndoData SplitNativeLogData(std::string_view inverse, const std::string& data);

}  // namespace qex
