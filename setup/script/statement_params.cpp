#include "setup/script/statement_params.h"

#include "setup/text/exceptions.h"
#include "setup/text/text.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

// Index of the first index line (odd position) of the pairs header, index that equals `index`.
// A header line that happens to read like a number is not an index and is passed over.
int FindIndexLine(const HashedStringList& headers, std::string_view index) {
  const int first = headers.IndexOf(index);
  if (first < 0 || first % 2 == 1) return first;
  for (int i = first + 1; i < headers.Count(); i += 2) {
    if (SameTextAscii(headers.Get(i), index)) return i;
  }
  return -1;
}

// With NATIVE_ENGINE "TRUE" only the statements the native engine serves have a header.
bool MayHaveCommandHeader(const CompiledScript& script, const StatementCatalogue& statements,
                          bool native_engine, int statement_index) {
  if (!native_engine) return true;
  const StatementEntry* entry = statements.Find(script.StatementNames.Get(statement_index));
  return entry != nullptr && entry->Has(kServedByNativeEngine);
}

// The line before the statement's index line in the pairs header, index; empty without one.
std::string CommandHeaderOf(const CompiledScript& script, int statement_index) {
  if (script.CommandHeaders.Empty()) return {};
  const int found = FindIndexLine(script.CommandHeaders, std::to_string(statement_index));
  return found > 0 ? std::string(script.CommandHeaders.Get(found - 1)) : std::string();
}

}  // namespace

std::string GetStatementParam(const std::vector<HashedStringList>& parameter_lists,
                              std::string_view statement_id, long long index) {
  return ParamAt(parameter_lists, FindStatementParams(parameter_lists, statement_id), index);
}

ParamPosition FindStatementParams(const std::vector<HashedStringList>& parameter_lists,
                                  std::string_view statement_id) {
  for (size_t list = 0; list < parameter_lists.size(); ++list) {
    const int found = parameter_lists[list].IndexOf(statement_id);
    if (found >= 0) return ParamPosition{static_cast<int>(list), found};
  }
  return {};
}

ParamPosition StatementParams(RunContext& ctx, int statement_index) {
  const CompiledScript& script = ctx.Script;
  const std::string_view id = script.StatementIds.Get(statement_index);
  std::vector<int32_t>& lines = ctx.StatementParamLines;
  if (lines.size() != static_cast<size_t>(script.StatementIds.Count())) {
    lines.assign(static_cast<size_t>(script.StatementIds.Count()), -1);
  }
  int32_t& line = lines[static_cast<size_t>(statement_index)];
  // A line kept is checked: the lists may have changed since.
  if (line >= 0 && !script.ParameterLists.empty() && line < script.ParameterLists.front().Count() &&
      SameTextAscii(script.ParameterLists.front().Get(line), id)) {
    return ParamPosition{0, line};
  }
  const ParamPosition found = FindStatementParams(script.ParameterLists, id);
  line = found.list == 0 ? found.line : -1;
  return found;
}

std::string ParamAt(const std::vector<HashedStringList>& parameter_lists, ParamPosition position,
                    long long index) {
  if (position.list < 0) return {};
  return std::string(
      parameter_lists[static_cast<size_t>(position.list)].Get(position.line + index));
}

std::string GetCommandHeader(RunContext& ctx, const StatementCatalogue& statements,
                             int statement_index) {
  const CompiledScript& script = ctx.Script;
  const bool native_engine = SameTextAscii(GetVariable(ctx.VariableStore, "NATIVE_ENGINE"), "TRUE");
  if (!MayHaveCommandHeader(script, statements, native_engine, statement_index)) return {};
  std::string header = CommandHeaderOf(script, statement_index);
  if (header.empty() && !ctx.CommandHeaderScan) throw Exception(kNoCommandHeaders);
  return header;
}

std::string ScanCommandHeader(const CompiledScript& script, const StatementCatalogue& statements,
                              bool native_engine, int statement_index) {
  if (!MayHaveCommandHeader(script, statements, native_engine, statement_index)) return {};
  return CommandHeaderOf(script, statement_index);
}

}  // namespace qex
