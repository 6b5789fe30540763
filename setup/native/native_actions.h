#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "setup/context/run_context.h"

namespace qex {

class TNativeThread;

// One change of an inverse kind to undo: the entry's data items (comma text unwrapped).
using NativeUndoData = std::vector<std::string>;

// How an inverse kind is undone. The replay reports the entry's weight with `subject` before
// the work (`progress_first`) or after it.
struct NativeInverse {
  bool progress_first = false;
  std::function<std::string(TNativeThread&, const NativeUndoData&)> subject;
  // Undoes the entry on the native worker; false when the replay must stop (an error answered
  // with stop).
  std::function<bool(TNativeThread&, const NativeUndoData&)> undo;
};

// One action the native engine performs: the do step. Its undo is the inverse it records
// before each change (see native_log_writer.h).
struct NativeAction {
  // The description (comma text) of the action of statement `statement_number` (1-based), taken
  // from the statement's parameters when the action is spooled.
  std::function<std::string(RunContext&, int statement_number)> describe;
  // Performs the described action on the native worker; false when it stopped after its own
  // error handling.
  std::function<bool(TNativeThread&)> perform;
  // The progress weight the action adds when it is queued; unset: the engine's table.
  std::function<int64_t(RunContext&, const std::string& description)> spool_weight;
};

// The actions and inverse kinds the engine knows, by name.
struct NativeActionTable {
  std::map<std::string, NativeAction> actions;
  std::map<std::string, NativeInverse> inverses;
};

}  // namespace qex
