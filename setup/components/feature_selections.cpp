#include "setup/components/feature_selections.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "setup/components/component_table.h"
#include "setup/debug_log/debug_log.h"
#include "setup/system/protected_text.h"
#include "setup/system/text_file_lines.h"
#include "setup/text/password_names.h"
#include "setup/text/text.h"
#include "setup/variables/property_record.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

constexpr char kSource[] = "LoadComponents";
constexpr char kListEnd[] = "$";
constexpr char kPlatformName[] = "QUIB64WOW";
// The two pairs the engine writes after the package platform, in their order.
constexpr const char* kEngineVariables[] = {"OVERRIDECACHE", "NATIVE_ENGINE"};
constexpr const char* kFolderVariables[] = {"TARGETDIR", "ALLUSERS", "STARTMENU"};
constexpr size_t kListCount = 6;
constexpr size_t kLineCount = 4;

enum ListIndex { kNames, kFlags, kDeleted, kHidden, kLocked, kSizes };

struct SelectionsFile {
  std::array<std::vector<std::string>, kListCount> lists;
  // TARGETDIR, ALLUSERS, STARTMENU, installer-cache folder.
  std::array<std::string, kLineCount> lines;
  std::vector<std::pair<std::string, std::string>> pairs;
  // Number of lines the lists and the four lines take.
  size_t head_lines = 0;
};

void LogRejected(DebugLog& log, const std::string& file, const std::string& reason) {
  log.Write("Feature selections " + file + " not used: " + reason);
}

std::optional<SelectionsFile> Parse(const std::vector<std::string>& lines, std::string& reason) {
  SelectionsFile parsed;
  size_t at = 0;
  for (auto& list : parsed.lists) {
    while (at < lines.size() && lines[at] != kListEnd) list.push_back(lines[at++]);
    if (at == lines.size()) {
      reason = "a list has no end";
      return std::nullopt;
    }
    ++at;
  }
  if (parsed.lists[kNames].size() != parsed.lists[kFlags].size()) {
    reason = "the flags do not match the components";
    return std::nullopt;
  }
  if (parsed.lists[kSizes].size() % 2 != 0) {
    reason = "a size is missing";
    return std::nullopt;
  }
  if (lines.size() - at < kLineCount) {
    reason = "the folder lines are missing";
    return std::nullopt;
  }
  for (std::string& line : parsed.lines) line = lines[at++];
  parsed.head_lines = at;
  if ((lines.size() - at) % 2 != 0) {
    reason = "a variable has no value";
    return std::nullopt;
  }
  for (; at < lines.size(); at += 2) parsed.pairs.emplace_back(lines[at], lines[at + 1]);
  return parsed;
}

std::optional<SelectionsFile> ReadSelections(platform::FileSystem& fs, DebugLog& log,
                                             const std::string& file) {
  const auto lines = ReadTextFileLines(fs, file);
  if (!lines) return std::nullopt;
  std::string reason;
  auto parsed = Parse(*lines, reason);
  if (!parsed) LogRejected(log, file, reason);
  return parsed;
}

void ApplyPairs(RunContext& ctx, const SelectionsFile& parsed) {
  const auto& pairs = parsed.pairs;
  for (size_t i = 0; i < pairs.size(); ++i) {
    const auto& [name, value] = pairs[i];
    if (name != kPlatformName) {
      AddPersistedVariable(ctx.PersistedVariables, name);
      // A password that does not read back on this machine leaves the variable as it is.
      const std::optional<std::string> clear = UnprotectText(
          *ctx.seams.data_protection, ctx.Log, value, "The persisted variable " + name);
      if (!clear) continue;
      if (IsProtectedText(value)) ctx.SecretVariables.insert(AsciiUpperCase(name));
      SetVariable(ctx, name, *clear, kSource);
      continue;
    }
    ctx.Views.PackagePlatform = value;
    // The two pairs after the platform set the engine's own variables, never another one that a
    // file may name in their place.
    for (const char* expected : kEngineVariables) {
      if (i + 1 >= pairs.size()) break;
      ++i;
      if (SameTextAscii(pairs[i].first, expected)) {
        SetVariable(ctx, expected, pairs[i].second, kSource);
      } else {
        ctx.Log.Write("Feature selections: " + pairs[i].first + " skipped in place of " + expected);
      }
    }
  }
}

void ApplyFolderLines(RunContext& ctx, const SelectionsFile& parsed) {
  for (size_t i = 0; i < std::size(kFolderVariables); ++i) {
    SetVariable(ctx, kFolderVariables[i], parsed.lines[i], kSource);
  }
}

void MergeInto(RunContext& ctx, const SelectionsFile& parsed) {
  const auto& names = parsed.lists[kNames];
  for (size_t i = 0; i < names.size(); ++i) {
    const int index = ComponentIndex(ctx, names[i]);
    if (index >= 0)
      SetComponentSelected(ctx.Components, index, TextToBool(parsed.lists[kFlags][i]));
  }
  ComponentTable& table = ctx.Components;
  table.Deleted = parsed.lists[kDeleted];
  table.Hidden = parsed.lists[kHidden];
  table.Locked = parsed.lists[kLocked];
}

void AppendTo(ComponentTable& table, const SelectionsFile& parsed) {
  const auto append = [](std::vector<std::string>& to, const std::vector<std::string>& from) {
    to.insert(to.end(), from.begin(), from.end());
  };
  // The flags stay parallel to the names even when the table's own lists were not.
  table.Selected.resize(table.Names.size());
  append(table.Names, parsed.lists[kNames]);
  append(table.Selected, parsed.lists[kFlags]);
  append(table.Deleted, parsed.lists[kDeleted]);
  append(table.Hidden, parsed.lists[kHidden]);
  append(table.Locked, parsed.lists[kLocked]);
  append(table.Sizes, parsed.lists[kSizes]);
  table.PreviousInstallerCache = parsed.lines[3];
}

void AddList(std::string& text, const std::vector<std::string>& list) {
  for (const std::string& line : list) text += line + "\r\n";
  text += std::string(kListEnd) + "\r\n";
}

// One line of the file: every line break of the value (CR LF, LF or CR) as "$NEWLINE$".
void AddLine(std::string& text, std::string_view value) {
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\r' || value[i] == '\n') {
      if (value[i] == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
      text += "$NEWLINE$";
    } else {
      text += value[i];
    }
  }
  text += "\r\n";
}

// The pairs after the four lines: the persisted variables, the package platform and the engine's
// variables. A persisted password (by its variable's name, read back protected, or the value of
// a secret installer property) is kept protected for this machine, or left out when it cannot
// be.
std::string TailText(RunContext& ctx) {
  std::string text;
  const std::set<std::string> secrets = SecretPropertyValues(ctx);
  for (const std::string& name : ctx.PersistedVariables) {
    std::optional<std::string> value = GetVariable(ctx.VariableStore, name);
    const bool secret = IsPasswordName(name) || secrets.contains(*value) ||
                        ctx.SecretVariables.contains(AsciiUpperCase(name));
    if (!value->empty() && secret) {
      value = ProtectText(*ctx.seams.data_protection, ctx.Log, *value,
                          "The persisted variable " + name);
    }
    if (!value) continue;
    AddLine(text, name);
    AddLine(text, *value);
  }
  AddLine(text, kPlatformName);
  AddLine(text, ctx.Views.PackagePlatform);
  for (const char* name : kEngineVariables) {
    AddLine(text, name);
    AddLine(text, GetVariable(ctx.VariableStore, name));
  }
  return text;
}

std::string FullText(RunContext& ctx, const std::string& installer_cache_folder) {
  const ComponentTable& table = ctx.Components;
  std::vector<std::string> flags = table.Selected;
  flags.resize(table.Names.size());
  std::string text;
  const std::vector<std::string>* lists[] = {&table.Names,  &flags,        &table.Deleted,
                                             &table.Hidden, &table.Locked, &table.Sizes};
  for (const std::vector<std::string>* list : lists) {
    AddList(text, *list);
  }
  for (const char* name : kFolderVariables) AddLine(text, GetVariable(ctx.VariableStore, name));
  AddLine(text, installer_cache_folder);
  return text + TailText(ctx);
}

// The existing file's lists and four lines with the pairs written anew; nullopt when the file
// is missing or does not read as a selections file.
std::optional<std::string> UpdatedText(RunContext& ctx, const std::string& file) {
  const auto lines = ReadTextFileLines(*ctx.seams.file_system, file);
  if (!lines) return std::nullopt;
  std::string reason;
  const auto parsed = Parse(*lines, reason);
  if (!parsed) {
    LogRejected(ctx.Log, file, reason);
    return std::nullopt;
  }
  std::string text;
  for (size_t i = 0; i < parsed->head_lines; ++i) text += (*lines)[i] + "\r\n";
  return text + TailText(ctx);
}

// Writes the text beside the file and moves it over the file, so the file is never half written.
bool ReplaceFile(platform::FileSystem& fs, DebugLog& log, const std::string& file,
                 const std::string& text) {
  const std::string temporary = file + ".dat";
  if (fs.WriteFile(temporary, text) && fs.MoveFileReplacing(temporary, file)) return true;
  fs.RemoveFile(temporary);
  log.Write("Feature selections " + file + " could not be written");
  return false;
}

}  // namespace

void AddPersistedVariable(std::vector<std::string>& persisted, const std::string& name) {
  auto& list = persisted;
  if (std::none_of(list.begin(), list.end(),
                   [&](const std::string& item) { return SameTextAscii(item, name); })) {
    list.push_back(name);
  }
}

bool SaveFeatureSelections(RunContext& ctx, const std::string& file, SelectionsSave mode,
                           const std::string& installer_cache_folder) {
  if (mode == SelectionsSave::kFull) {
    return ReplaceFile(*ctx.seams.file_system, ctx.Log, file,
                       FullText(ctx, installer_cache_folder));
  }
  if (!ctx.seams.file_system->Attributes(file)) return true;
  const auto text = UpdatedText(ctx, file);
  return text && ReplaceFile(*ctx.seams.file_system, ctx.Log, file, *text);
}

bool LoadFeatureSelections(RunContext& ctx, const std::string& file, SelectionsLoad mode) {
  const auto parsed = ReadSelections(*ctx.seams.file_system, ctx.Log, file);
  if (!parsed) return false;
  if (mode == SelectionsLoad::kMerge) {
    MergeInto(ctx, *parsed);
  } else {
    AppendTo(ctx.Components, *parsed);
  }
  ApplyFolderLines(ctx, *parsed);
  ApplyPairs(ctx, *parsed);
  return true;
}

void LoadInstalledSelections(RunContext& ctx, const std::string& file) {
  LoadFeatureSelections(ctx, file, SelectionsLoad::kDirect);
  SumInstalledSize(ctx);
}

}  // namespace qex
