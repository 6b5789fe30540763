#include "setup/dialogs/dialog_sequence.h"

namespace qex {

namespace {

// A key that names no loaded dialog: "Hide Dialog" hides only the displayed one.
constexpr char kNoDialogKey[] = "-1";

}  // namespace

int DialogSequence::DisplayDialog(int statement_index, std::string& custom_result) {
  const std::string key = std::to_string(statement_index);
  if (!pending_unprepare_.empty()) {
    const std::string previous = std::move(pending_unprepare_);
    pending_unprepare_.clear();
    runtime_.UnprepareDialog(previous);
  }
  runtime_.PrepareDialog(key);
  const int result = runtime_.DisplayDialog(key, custom_result, true);
  pending_unprepare_ = key;
  return result;
}

void DialogSequence::HideDialog() { runtime_.HideDialog(kNoDialogKey); }

}  // namespace qex
