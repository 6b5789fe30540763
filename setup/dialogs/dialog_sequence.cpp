/*
 * Keeps a shown dialog prepared until the next display: its key waits in last_displayed_ or
 * pending_, and the next DisplayDialog unprepares the pending key before it prepares its own.
 */
#include "setup/dialogs/dialog_sequence.h"

namespace qex {

namespace {

// A key that names no loaded dialog: "Hide Dialog" hides only the displayed one.
constexpr char kHideKey[] = "temp";

}  // namespace

int DialogSequence::DisplayDialog(int statement_index, bool modal, std::string& custom_result) {
  const std::string key = std::to_string(statement_index);
  last_displayed_ = key;
  if (!pending_.empty()) {
    const std::string previous = std::move(pending_);
    pending_.clear();
    runtime_.UnprepareDialog(previous);
  }
  runtime_.PrepareDialog(key);
  const int result = runtime_.DisplayDialog(key, custom_result, modal);
  if (!modal) {
    runtime_.ctx.DialogWindowHandle = static_cast<platform::WindowHandle>(result);
    return 0;
  }
  runtime_.ctx.DialogWindowHandle = 0;
  pending_ = key;
  return result;
}

void DialogSequence::HideDialog() {
  runtime_.HideDialog(kHideKey);
  // A second hide finds no key and leaves pending_ alone; after a modal display both fields hold
  // the same key, so the move changes nothing.
  if (!last_displayed_.empty()) {
    pending_ = std::move(last_displayed_);
    last_displayed_.clear();
  }
  runtime_.ctx.DialogWindowHandle = 0;
}

}  // namespace qex
