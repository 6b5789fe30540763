#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qex {

struct ScriptRun;

// A built-in statement: runs the statement run.current.
using StatementHandler = void (*)(ScriptRun& run);

// The group a statement belongs to; each has its folder of handlers.
enum class StatementFamily {
  kFlow,
  kVariables,
  kFiles,
  kXml,
  kRegistry,
  kComponents,
  kDialogs,
  kInstall,
  kDotNet,
  kPrograms,
  kSystem,
  kAccounts,
  kIis,
  kTasks,
};

// The family's name, as its folder and the README call it ("flow", "dotnet", ...).
std::string_view FamilyName(StatementFamily family);

// What a statement does when it runs.
enum class StatementState {
  kBuilt,     // its handler runs
  kNoAction,  // a marker for the script's structure: it does nothing
  kPending,   // not in this build: running it is a runtime error
};

// The rule by which the script validation checks a statement before the run.
enum class ValidationRule {
  kNone,
  // Parameter `parameter` names the result variable: it must be given and is defined.
  kResultRequired,
  // Parameter `parameter` names a result variable when given, which is then defined.
  kResultOptional,
  // Parameter 1 names a variable that the statement changes: it must exist.
  kChangesVariable,
  // A condition (If, Else If, While, Until): its variables must exist.
  kCondition,
  // The rules of single statements, named after them.
  kDisplayDialog,
  kDeleteFiles,
  kEvaluateExpression,
  kGoToLabel,
  kInstallFiles,
  kMathematics,
  kParseString,
  kReadFromTextFile,
  kSetVariable,
  kSystemRestore,
  kWebMediaBlock,
};

struct StatementCheck {
  ValidationRule rule = ValidationRule::kNone;
  int parameter = 0;
};

inline constexpr StatementCheck ResultRequired(int parameter) {
  return {ValidationRule::kResultRequired, parameter};
}
inline constexpr StatementCheck ResultOptional(int parameter) {
  return {ValidationRule::kResultOptional, parameter};
}
inline constexpr StatementCheck Check(ValidationRule rule) { return {rule, 0}; }

// Everything the system knows of one statement: validation and the executor both read it.
struct StatementEntry {
  std::string name;
  StatementFamily family = StatementFamily::kFlow;
  StatementState state = StatementState::kPending;
  StatementHandler handler = nullptr;  // set exactly when the statement is built
  StatementCheck check;
};

// The built-in statements by exact (case-sensitive) name, each declared once.
class StatementCatalogue {
 public:
  // Each throws std::logic_error when the name is declared already.
  void Declare(std::string name, StatementFamily family, StatementHandler handler,
               StatementCheck check = {});
  void DeclareNoAction(std::string name, StatementFamily family);
  void DeclarePending(std::string name, StatementFamily family, StatementCheck check = {});

  // nullptr for a name without a statement.
  const StatementEntry* Find(std::string_view name) const;
  // In the order of declaration.
  const std::vector<StatementEntry>& Entries() const { return entries_; }

 private:
  void Add(StatementEntry entry);

  std::vector<StatementEntry> entries_;
  std::unordered_map<std::string, size_t> index_;
};

// The message of the runtime error raised by a pending statement.
std::string PendingStatementMessage(std::string_view name);

// Raises the runtime error of a pending statement.
[[noreturn]] void RaisePendingStatement(std::string_view name);

}  // namespace qex
