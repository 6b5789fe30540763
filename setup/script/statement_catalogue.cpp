/*
 * Keeps the declared statements in a list, with an index from each name to its position there. The
 * three Declare methods differ in the state and handler they record, and all go through Add, which
 * refuses a name used before. Find looks names up in the index, and the free functions supply the
 * texts for families and for pending statements.
 */
#include "setup/script/statement_catalogue.h"

#include <stdexcept>
#include <utility>

#include "setup/text/exceptions.h"

namespace qex {

void StatementCatalogue::Add(StatementEntry entry) {
  if (index_.contains(entry.name)) {
    throw std::logic_error("Statement declared twice: " + entry.name);
  }
  // This has to come before the push: the size is still the position the new entry will get (0 for
  // the first), and the name is still there to copy, as the next line moves the entry away.
  index_.emplace(entry.name, entries_.size());
  entries_.push_back(std::move(entry));
}

void StatementCatalogue::Declare(std::string name, StatementFamily family, StatementHandler handler,
                                 StatementFacts facts) {
  // Ensures that a kBuilt entry has a handler to call; entries in the other two states hold
  // nullptr.
  if (handler == nullptr) throw std::logic_error("Statement without handler: " + name);
  Add({std::move(name), family, StatementState::kBuilt, handler, facts});
}

void StatementCatalogue::DeclareNoAction(std::string name, StatementFamily family,
                                         StatementFacts facts) {
  Add({std::move(name), family, StatementState::kNoAction, nullptr, facts});
}

void StatementCatalogue::DeclarePending(std::string name, StatementFamily family,
                                        StatementFacts facts) {
  Add({std::move(name), family, StatementState::kPending, nullptr, facts});
}

// Gives nullptr for a name that was not declared, so callers have to check before use.
const StatementEntry* StatementCatalogue::Find(std::string_view name) const {
  auto found = index_.find(std::string(name));
  return found == index_.end() ? nullptr : &entries_[found->second];
}

std::string_view FamilyName(StatementFamily family) {
  switch (family) {
    case StatementFamily::kFlow:
      return "flow";
    case StatementFamily::kVariables:
      return "variables";
    case StatementFamily::kFiles:
      return "files";
    case StatementFamily::kXml:
      return "xml";
    case StatementFamily::kRegistry:
      return "registry";
    case StatementFamily::kComponents:
      return "components";
    case StatementFamily::kDialogs:
      return "dialogs";
    case StatementFamily::kInstall:
      return "install";
    case StatementFamily::kDotNet:
      return "dotnet";
    case StatementFamily::kPrograms:
      return "programs";
    case StatementFamily::kSystem:
      return "system";
    case StatementFamily::kAccounts:
      return "accounts";
    case StatementFamily::kIis:
      return "iis";
    case StatementFamily::kTasks:
      return "tasks";
  }
  // Reached only for a value outside the listed families, which gets an empty name.
  return {};
}

std::string PendingStatementMessage(std::string_view name) {
  return std::string(name) + " is not available in this build";
}

void RaisePendingStatement(std::string_view name) {
  throw Exception(PendingStatementMessage(name));
}

}  // namespace qex
