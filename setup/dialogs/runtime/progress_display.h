#pragma once

#include <cstdint>
#include <string_view>

namespace qex {

class DialogRuntime;

// Main thread: shows the progress values on the dialog on screen (its progress controls, text
// labels and the taskbar button) and returns the user's cancel request (Quib_IsCancelled). With
// `SyncCancel` the request is copied to Quib_thCancelled for the workers. Text "$QUIB$" takes
// text and numbers from the progress variables. Silent, or without a dialog on screen, only the
// cancel request is handled. A progress variable that is not a number raises EConvertError.
bool UpdateProgressDialog(DialogRuntime& runtime, std::string_view Text, bool SyncCancel,
                          int64_t Position, int64_t Max, int64_t Min);

}  // namespace qex
