#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "setup/context/run_context.h"
#include "setup/script/statement_catalogue.h"
#include "setup/text/hashed_string_list.h"

namespace qex {

// Raised by GetCommandHeader when a statement has no command header.
inline constexpr char kNoCommandHeaders[] =
    "Unable to obtain command headers. Please rebuild your project.";

// Parameter `index` of the statement whose GUID line is `statement_id`: the line `index` places
// after the first line equal to it (ignoring case) in the first list that holds it. Empty text
// when no list holds it; an index past the end of that list raises EStringListError.
std::string GetStatementParam(const std::vector<HashedStringList>& parameter_lists,
                              std::string_view statement_id, long long index);

// Where GetStatementParam finds a statement's parameters: the list and the line of its GUID line
// (list -1 when no list holds it). Code that reads several parameters of a statement finds it
// once.
struct ParamPosition {
  int list = -1;
  int line = -1;
};
ParamPosition FindStatementParams(const std::vector<HashedStringList>& parameter_lists,
                                  std::string_view statement_id);
// Where statement `statement_index`'s parameters are, as FindStatementParams finds them by its
// GUID; a position in the first list is kept in ctx.StatementParamLines, so that the validation
// and the run look each statement up once.
ParamPosition StatementParams(RunContext& ctx, int statement_index);
// Parameter `index` at a position FindStatementParams gave, as GetStatementParam gives it.
std::string ParamAt(const std::vector<HashedStringList>& parameter_lists, ParamPosition position,
                    long long index);

// The command header of statement `statement_index` (0-based), from the pairs header, index of
// the script's CommandHeaders. With NATIVE_ENGINE "TRUE" only the statements that `statements`
// declares served by the native engine have one; the others get empty text. A statement without
// a header raises Exception(kNoCommandHeaders), except while ctx.CommandHeaderScan is set.
std::string GetCommandHeader(RunContext& ctx, const StatementCatalogue& statements,
                             int statement_index);
// The same with NATIVE_ENGINE already read (`native_engine`: it is "TRUE"), for a scan of every
// statement; raises nothing, as during ctx.CommandHeaderScan.
std::string ScanCommandHeader(const CompiledScript& script, const StatementCatalogue& statements,
                              bool native_engine, int statement_index);

}  // namespace qex
