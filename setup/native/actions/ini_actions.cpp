#include "setup/native/actions/ini_actions.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "setup/debug_log/debug_log.h"
#include "setup/native/actions/action_frame.h"
#include "setup/native/actions/native_description.h"
#include "setup/native/native_inverses.h"
#include "setup/native/native_undo.h"
#include "setup/native/native_weights.h"
#include "setup/text/comma_text.h"
#include "setup/text/number_text.h"
#include "setup/text/path_texts.h"
#include "setup/text/text.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

// The longest value read back, in characters.
constexpr size_t kIniValueBuffer = 266240;

// Operations of the description.
constexpr int kIniOnlyWhenAbsent = 1;
constexpr int kRemoveKey = 2;
constexpr int kAddToList = 3;
constexpr int kRemoveFromList = 4;

std::string_view Trim(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

bool Listed(const std::vector<std::string>& names, const std::string& name) {
  const std::string_view wanted = Trim(name);
  return std::any_of(names.begin(), names.end(),
                     [&](const std::string& entry) { return SameTextAscii(Trim(entry), wanted); });
}

// The list ("a, b, c") without the first item that equals `item` (blanks around items and case
// aside), with the separator that joined it; nullopt when no whole item equals it. Only whole
// items count: "b" is no item of "a, bc".
std::optional<std::string> RemoveListItem(const std::string& list, const std::string& item) {
  const std::string_view wanted = Trim(item);
  if (wanted.empty()) return std::nullopt;
  struct Span {
    size_t begin;
    size_t end;
  };
  std::vector<Span> spans;
  for (size_t start = 0;;) {
    const size_t comma = list.find(',', start);
    const size_t piece_end = comma == std::string::npos ? list.size() : comma;
    const std::string_view piece = Trim(std::string_view(list).substr(start, piece_end - start));
    const size_t begin = piece.empty() ? start : static_cast<size_t>(piece.data() - list.data());
    spans.push_back({begin, begin + piece.size()});
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  const auto found = std::find_if(spans.begin(), spans.end(), [&](const Span& span) {
    return SameTextAscii(std::string_view(list).substr(span.begin, span.end - span.begin), wanted);
  });
  if (found == spans.end()) return std::nullopt;
  if (spans.size() == 1) return std::string();
  std::string rest = list;
  if (found + 1 != spans.end()) {
    rest.erase(found->begin, (found + 1)->begin - found->begin);
  } else {
    rest.erase((found - 1)->end);
  }
  return rest;
}

// Writes the value, or deletes the key when there is none, with the retry pattern.
StepEnd WriteOrDeleteKey(TNativeThread& thread, const std::string& file, const std::string& section,
                         const std::string& key, const std::optional<std::string>& value,
                         const std::string& subject) {
  platform::FileSystem& files = *thread.ctx().seams.file_system;
  return RetryStep(thread, [&](std::string& error) {
    if (value ? files.WriteIniValue(file, section, key, *value)
              : files.DeleteIniValue(file, section, key)) {
      return true;
    }
    error = subject + (value ? " cannot be written" : " cannot be removed");
    return false;
  });
}

std::string EditIniDescription(RunContext& ctx, int number) {
  auto param = [&](int index) { return ExpandedParam(ctx, number, index); };
  return ToCommaText(
      {AddBackslash(PathParam(ctx, number, 1)) + param(2), param(4), param(5), param(6), param(3)});
}

bool EditIniFile(TNativeThread& thread, const ActionFields& fields) {
  RunContext& ctx = thread.ctx();
  platform::FileSystem& files = *ctx.seams.file_system;
  const std::string& file = Field(fields, 0);
  const std::string& section = Field(fields, 1);
  const std::string& key = Field(fields, 2);
  const std::string& item = Field(fields, 3);
  const int operation = StrToIntDef(Field(fields, 4), 0);
  const std::string subject = file + ": [" + section + "] " + key + "=" + item;
  if (!thread.AddProgress(subject, kNativeEditIniWeight)) return false;

  FileActionScope scope(thread);
  const std::string current = files.ReadIniValue(file, section, key, "", kIniValueBuffer);
  // What the key becomes; nullopt: the key goes.
  std::optional<std::string> value = item;
  switch (operation) {
    case kRemoveFromList: {
      value = RemoveListItem(current, item);
      if (!value) return true;
      if (value->empty()) value.reset();
      break;
    }
    case kRemoveKey:
      value.reset();
      break;
    case kIniOnlyWhenAbsent:
      if (!current.empty()) return true;
      break;
    case kAddToList:
      if (!current.empty()) value = item + ", " + current;
      break;
    default:
      break;
  }

  const bool logged = operation != kRemoveKey && operation != kRemoveFromList;
  if (logged) {
    // The undo takes the item out of the list again, or puts back the value the key had (or
    // removes the key, the section and the file that were not there).
    const bool key_existed = Listed(files.IniKeyNames(file, section), key);
    const bool section_existed = Listed(files.IniSectionNames(file), section);
    const bool file_existed = files.Attributes(file).has_value();
    const StepEnd end = LogUndoStep(thread, subject, [&] {
      return thread.LogUndo("Edit INI File",
                            ToCommaText({file, section, key, operation == kAddToList ? item : "",
                                         BoolToText(key_existed), key_existed ? current : "",
                                         BoolToText(section_existed), BoolToText(file_existed)}));
    });
    if (end != StepEnd::kDone) return end != StepEnd::kStop;
  }
  const StepEnd end = WriteOrDeleteKey(thread, file, section, key, value, subject);
  return EndLoggedStep(thread, end, logged, "        < " + subject + " >");
}

// Removes the section and the file the install made when nothing is left in them; false when
// the replay must stop.
bool RemoveWhatWasMade(TNativeThread& thread, const NativeUndoData& data) {
  RunContext& ctx = thread.ctx();
  platform::FileSystem& files = *ctx.seams.file_system;
  const std::string& file = data[0];
  const std::string& section = data[1];
  const bool section_existed = data.size() > 6 && data[6] == "TRUE";
  const bool file_existed = data.size() <= 7 || data[7] != "FALSE";
  if (!section_existed && files.IniKeyNames(file, section).empty() &&
      !files.DeleteIniSection(file, section)) {
    WriteDebugLog(
        ctx, "Native undo: the empty section [" + section + "] of " + file + " cannot be removed");
  }
  if (file_existed) return true;
  const std::optional<std::string> text = files.ReadFile(file);
  if (!text || !Trim(*text).empty()) return true;
  const StepEnd end = DeleteNativeFile(thread, file);
  if (end == StepEnd::kDone) WriteDebugLog(ctx, "          < " + file + " >");
  return end != StepEnd::kStop;
}

// Entry items: file, section, key, the item added to a list (empty: the key was set); then
// whether the key existed, its value then, and whether the section and the file existed
// (entries of older runs end before them).
bool RemoveIniEntry(TNativeThread& thread, const NativeUndoData& data) {
  RunContext& ctx = thread.ctx();
  platform::FileSystem& files = *ctx.seams.file_system;
  if (data.size() < 4) {
    WriteDebugLog(ctx, "Native undo: the INI entry does not read");
    return true;
  }
  const std::string& file = data[0];
  const std::string& section = data[1];
  const std::string& key = data[2];
  const std::string& item = data[3];
  const bool key_existed = data.size() > 4 && data[4] == "TRUE";
  std::optional<std::string> value;
  if (!item.empty()) {
    const std::string current = files.ReadIniValue(file, section, key, "", kIniValueBuffer);
    const std::optional<std::string> rest = RemoveListItem(current, item);
    if (!rest) return true;
    if (!rest->empty()) value = *rest;
  }
  if (!value && key_existed) value = data.size() > 5 ? data[5] : std::string();
  const std::string subject = file + ": [" + section + "] " + key + "=" + item;
  const StepEnd end = WriteOrDeleteKey(thread, file, section, key, value, subject);
  if (end == StepEnd::kStop) return false;
  if (end == StepEnd::kSkipped) return true;
  WriteDebugLog(ctx, "        < " + subject + " >");
  return value || RemoveWhatWasMade(thread, data);
}

}  // namespace

void AddIniActions(NativeActionTable& table) {
  table.actions["Edit INI File"] = {EditIniDescription, FramedAction(EditIniFile), nullptr};
  table.inverses["Remove INI Entry"] = {
      false,
      [](TNativeThread&, const NativeUndoData& data) {
        return data.size() < 4 ? std::string("Remove INI Entry")
                               : data[0] + ": [" + data[1] + "] " + data[2] + "=" + data[3];
      },
      RemoveIniEntry};
}

}  // namespace qex
