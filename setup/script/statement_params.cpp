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

}  // namespace

std::string GetStatementParam(const std::vector<HashedStringList>& parameter_lists,
                              std::string_view statement_id, long long index) {
  for (const HashedStringList& list : parameter_lists) {
    const int found = list.IndexOf(statement_id);
    if (found >= 0) return list.Get(found + index);
  }
  return {};
}

std::string GetCommandHeader(RunContext& ctx, const StatementCatalogue& statements,
                             int statement_index) {
  const CompiledScript& script = ctx.Script;
  if (SameTextAscii(GetVariable(ctx.VariableStore, "NATIVE_ENGINE"), "TRUE")) {
    const StatementEntry* entry = statements.Find(script.StatementNames.Get(statement_index));
    if (entry == nullptr || !entry->Has(kServedByNativeEngine)) return {};
  }
  std::string header;
  const int found = FindIndexLine(script.CommandHeaders, std::to_string(statement_index));
  if (found > 0) header = script.CommandHeaders.Get(found - 1);
  if (header.empty() && !ctx.CommandHeaderScan) throw Exception(kNoCommandHeaders);
  return header;
}

}  // namespace qex
