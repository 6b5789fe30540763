#include "setup/variables/variables.h"

#include <vector>

#include "setup/text/comma_text.h"
#include "setup/text/text.h"

namespace qex {

namespace {

bool IsOwnReference(std::string_view name, std::string_view value) {
  return value.size() == name.size() + 2 && value.front() == '$' && value.back() == '$' &&
         SameTextAscii(value.substr(1, name.size()), name);
}

int IndexOfAsciiFold(const std::vector<std::string>& list, std::string_view item, size_t from) {
  for (size_t i = from; i < list.size(); ++i) {
    if (SameTextAscii(list[i], item)) return static_cast<int>(i);
  }
  return -1;
}

// In silent mode a variable named on the command line keeps its value against every source but
// the command-line injection. The list alternates name and value lines; a match on a value line
// counts only when the name also appears on a later name line.
// The names are compared ignoring ASCII case, so the name needs no upper-casing first.
bool GivenOnCommandLine(const std::vector<std::string>& command_line_properties,
                        std::string_view name) {
  const int index = IndexOfAsciiFold(command_line_properties, name, 0);
  if (index < 0) return false;
  if (index % 2 == 0) return true;
  for (size_t i = static_cast<size_t>(index) + 1; i < command_line_properties.size(); i += 2) {
    if (SameTextAscii(command_line_properties[i], name)) return true;
  }
  return false;
}

// In silent mode a variable given on the command line keeps its value against every source but
// the command-line injection.
bool KeptFromCommandLine(const RunContext& ctx, std::string_view name, std::string_view source) {
  return ctx.SilentMode && source != kInjectOverrideCommandLine &&
         GivenOnCommandLine(ctx.CommandLineProperties, name);
}

}  // namespace

std::string GetVariable(TVariableManager& variables, std::string_view name) {
  return variables.GetValue(name);
}

// SetVariable adds an undefined variable; a defined one goes through UpdateVariable: unless the
// command line keeps it, it takes the value. Both in one step of the store: the loop sets several
// variables before every statement.
void SetVariable(RunContext& ctx, std::string_view name, std::string_view value,
                 std::string_view source) {
  if (name.empty()) return;
  if (IsOwnReference(name, value)) value = {};
  ctx.VariableStore.Write(name, value, !KeptFromCommandLine(ctx, name, source));
}

// The command-line rule first; then an undefined variable goes to SetVariable (it is added), a
// defined one takes the value: one step of the store.
void UpdateVariable(RunContext& ctx, std::string_view name, std::string_view value,
                    std::string_view source) {
  if (KeptFromCommandLine(ctx, name, source)) return;
  if (name.empty()) return;
  ctx.VariableStore.Write(name, IsOwnReference(name, value) ? std::string_view() : value, true);
}

bool VariableExists(TVariableManager& variables, std::string_view name) {
  return variables.Exists(name);
}

std::string ExpandVariables(TVariableManager& variables, std::string_view text) {
  return variables.Expand(text);
}

std::string ExpandVariablesQuoted(TVariableManager& variables, std::string_view text) {
  return variables.ExpandQuoted(text);
}

std::string StripDollars(std::string_view text) {
  if (text.size() < 2 || text.front() != '$' || text.back() != '$') return {};
  std::string_view name = text.substr(1, text.size() - 2);
  if (name.find('$') != std::string_view::npos) return {};
  return std::string(name);
}

std::string VariableName(std::string_view name_or_reference) {
  std::string name = StripDollars(name_or_reference);
  return name.empty() ? std::string(name_or_reference) : name;
}

std::string GetExpandedVariable(TVariableManager& variables, std::string_view name_or_reference) {
  const std::string name = VariableName(name_or_reference);
  return variables.ExpandValueOf(name);
}

std::string GetExpandedVariableOrMarker(TVariableManager& variables,
                                        std::string_view name_or_reference) {
  const std::string name = VariableName(name_or_reference);
  if (!variables.Exists(name)) return kUndefinedMarker;
  return variables.ExpandValueOf(name);
}

void DefineVariable(RunContext& ctx, std::string_view name, std::string_view source) {
  if (!VariableExists(ctx.VariableStore, name)) SetVariable(ctx, AsciiUpperCase(name), "", source);
}

bool TextToBool(std::string_view text) { return SameTextAscii(text, "TRUE") || text == "-1"; }

std::string BoolToText(bool value) { return value ? "TRUE" : "FALSE"; }

void ClearVariables(TVariableManager& variables) { variables.Clear(); }

std::string ExportVariables(TVariableManager& variables) {
  std::vector<std::string> list;
  variables.GetAll(list);
  return ToCommaText(list);
}

void ImportVariables(TVariableManager& variables, std::string_view text) {
  variables.Clear();
  const std::vector<std::string> list = FromCommaText(text);
  for (size_t i = 0; i + 1 < list.size(); i += 2) variables.AddValue(list[i], list[i + 1]);
}

std::string ExpandNewlines(std::string_view text) {
  return ReplaceAllAsciiFold(text, "$NEWLINE$", "\r\n");
}

std::string CollapseNewlines(std::string_view text) {
  return ReplaceAllAsciiFold(text, "\r\n", "$NEWLINE$");
}

std::string CollapseDoubleBackslashes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    out.push_back(text[i]);
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\\') ++i;
  }
  if (text.starts_with("\\\\")) out.insert(out.begin(), '\\');
  return out;
}

std::string ExpandPath(RunContext& ctx, std::string_view path) {
  ctx.seams.file_system->SetFileApisToAnsi();
  return CollapseDoubleBackslashes(ExpandVariables(ctx.VariableStore, path));
}

}  // namespace qex
