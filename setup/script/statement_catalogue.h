#pragma once

#include <cstdint>
#include <optional>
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

class StatementValidation;

// A statement's own check before the run: the message that rejects it, or nothing. Checks of
// more than one statement are in statement_validation.h.
using StatementCheck = std::optional<std::string> (*)(StatementValidation& statement);
// Defines the variables a statement declares before any statement is checked.
using StatementDeclaration = void (*)(StatementValidation& statement);

// The statement's part in the blocks of the script, which the validation checks.
enum class StatementBlock {
  kNone,
  kIf,          // opens a block that an End closes
  kWizardLoop,  // opens a wizard loop that an End closes
  kEnd,
  kWhile,
  kWend,
  kRepeat,
  kUntil,
  kLoopJump,  // leaves or repeats the loop it is in (Break, Continue)
  kLabel,
};

// Facts of a statement that the run and the validation ask by statement (a bit set).
enum StatementFlag : uint32_t {
  // Changes nothing but the run's variables and the statement that runs next: the engine cache
  // links need not be worked out again after it.
  kChangesOnlyVariables = 1u << 0,
  // Under the native engine the statement has a command header (its media are the engine's).
  kServedByNativeEngine = 1u << 1,
  // May stand inside a wizard loop.
  kAllowedInWizardLoop = 1u << 2,
};

// What the system knows of a statement besides its handler, declared by its family.
struct StatementFacts {
  StatementCheck check = nullptr;
  // Runs for every statement of the name, commented-out ones too, before the checks.
  StatementDeclaration declaration = nullptr;
  StatementBlock block = StatementBlock::kNone;
  uint32_t flags = 0;
  // The progress weight a native action of the statement adds to the queue's total when it is
  // queued; actions whose weight depends on their work give their own.
  int64_t spool_weight = 0;
};

// Everything the system knows of one statement: the validation, the executor and the native
// spooler read it.
struct StatementEntry {
  std::string name;
  StatementFamily family = StatementFamily::kFlow;
  StatementState state = StatementState::kPending;
  StatementHandler handler = nullptr;  // set exactly when the statement is built
  StatementFacts facts;

  bool Has(StatementFlag flag) const { return (facts.flags & flag) != 0; }
};

// The built-in statements by exact (case-sensitive) name, each declared once.
class StatementCatalogue {
 public:
  // Each throws std::logic_error when the name is declared already.
  void Declare(std::string name, StatementFamily family, StatementHandler handler,
               StatementFacts facts = {});
  void DeclareNoAction(std::string name, StatementFamily family, StatementFacts facts = {});
  void DeclarePending(std::string name, StatementFamily family, StatementFacts facts = {});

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
