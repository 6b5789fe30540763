#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "setup/engine/script_run.h"

namespace qex {

// A built-in statement: runs the statement run.current.
using StatementHandler = void (*)(ScriptRun& run);

// The built-in statements by exact (case-sensitive) name.
class StatementTable {
 public:
  void Add(std::string name, StatementHandler handler);
  // nullptr for a name without a statement.
  StatementHandler Find(std::string_view name) const;

 private:
  std::unordered_map<std::string, StatementHandler> handlers_;
};

// The statements of the engine core: flow control, Display Dialog and Hide Dialog (through the
// host) and the variable statements. The program entry adds those of the other parts.
StatementTable CoreStatements();

}  // namespace qex
