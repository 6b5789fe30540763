#pragma once

#include <string>
#include <string_view>

#include "setup/context/run_context.h"

namespace qex {

// Source tag that may overwrite, in silent mode, a variable given on the command line.
inline constexpr char kInjectOverrideCommandLine[] = "Inject Override Command Line";
// Separates the variable name of "Set Variable" from its persist flag ("TRUE" to persist).
inline constexpr char kPersistSeparator[] = "$QUIB$QUIB$";
// Source tag of the values the engine sets itself at start and before each statement.
inline constexpr char kInitializationSource[] = "Initialization";
// Result of GetExpandedVariableOrMarker for an undefined variable.
inline constexpr char kUndefinedMarker[] = "$QUIBNX$";

// Reading, expanding, exporting and importing take the variable store; setting takes the run:
// in a silent run a value given on the command line is kept (silent mode, the command line).
std::string GetVariable(TVariableManager& variables, std::string_view name);
// `source` names who makes the change; it only matters for the command-line rule.
void SetVariable(RunContext& ctx, std::string_view name, std::string_view value,
                 std::string_view source);
void UpdateVariable(RunContext& ctx, std::string_view name, std::string_view value,
                    std::string_view source);
bool VariableExists(TVariableManager& variables, std::string_view name);
// A result variable not defined yet is created empty under its upper-cased name, so that a later
// write under any spelling lands on it.
void DefineVariable(RunContext& ctx, std::string_view name, std::string_view source);
std::string ExpandVariables(TVariableManager& variables, std::string_view text);
std::string ExpandVariablesQuoted(TVariableManager& variables, std::string_view text);
// NAME for "$NAME$" (no other "$" inside); empty for any other text.
std::string StripDollars(std::string_view text);
// NAME for "$NAME$", otherwise the text as written.
std::string VariableName(std::string_view name_or_reference);
// NAME or "$NAME$": the value with its own references expanded; empty when undefined.
std::string GetExpandedVariable(TVariableManager& variables, std::string_view name_or_reference);
std::string GetExpandedVariableOrMarker(TVariableManager& variables,
                                        std::string_view name_or_reference);
bool TextToBool(std::string_view text);
std::string BoolToText(bool value);
void ClearVariables(TVariableManager& variables);
// Every variable as comma text: name, value, name, value, ...
std::string ExportVariables(TVariableManager& variables);
// Replaces every variable by the pairs of a comma text; an odd last line is dropped.
void ImportVariables(TVariableManager& variables, std::string_view text);
std::string ExpandNewlines(std::string_view text);
std::string CollapseNewlines(std::string_view text);
// Every "\\" becomes "\" in one pass; a text that began with "\\" keeps its leading pair.
std::string CollapseDoubleBackslashes(std::string_view text);
// Variables expanded, then doubled backslashes collapsed (network paths keep their leading pair).
std::string ExpandPath(RunContext& ctx, std::string_view path);

}  // namespace qex
