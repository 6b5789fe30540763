/*
 * Registry values are written here through two actions, each a describe function that builds comma
 * text from a script statement and an action that reads the same fields by position, so the two
 * orders must change together. "Write Registry" turns the fields into a type and bytes, records
 * how to undo the write, then writes with retries. "Create File Type" makes a series of nested
 * string writes under the classes root, each able to be undone by itself. An action that returns
 * false ends its work as stopped; true covers success and skipped writes alike.
 */
#include "setup/native/actions/registry_actions.h"

#include <optional>

#include "setup/debug_log/debug_log.h"
#include "setup/native/actions/action_frame.h"
#include "setup/native/actions/native_description.h"
#include "setup/native/actions/native_registry_writes.h"
#include "setup/native/native_log_writer.h"
#include "setup/native/native_undo.h"
#include "setup/native/native_weights.h"
#include "setup/system/hex_text.h"
#include "setup/system/registry_data.h"
#include "setup/system/registry_readers.h"
#include "setup/system/registry_writers.h"
#include "setup/text/comma_text.h"
#include "setup/text/number_text.h"
#include "setup/text/path_texts.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

// The system's code for data that is no number ("The string binding is invalid.").
constexpr uint32_t kErrorNotAnInteger = 1700;

// The result's order is keep flag, root, key, name, data, type, which WriteRegistryAction reads as
// fields 0 to 5.
std::string WriteRegistryDescription(RunContext& ctx, int number) {
  auto param = [&](int index) { return StatementParam(ctx.Script, number, index); };
  std::string root = param(2);
  // 4: the machine's or the user's key, as the installation is for all users or not.
  if (root == "4") root = TextToBool(GetVariable(ctx.VariableStore, "ALLUSERS")) ? "2" : "1";
  const std::string integer = param(7);
  // The string flag wins. Parameter 7 holds either the integer flag or a type name, so FALSE with
  // "APPEND" gives "APPEND", while FALSE with FALSE gives "FALSE", a type that DataOfType does not
  // know.
  const std::string type = TextToBool(param(6))  ? "STRING"
                           : TextToBool(integer) ? "INTEGER"
                                                 : integer;
  return ToCommaText({BoolToText(param(1) == "10"), root, ExpandedParam(ctx, number, 3),
                      ExpandedParam(ctx, number, 4), ExpandedParam(ctx, number, 5), type});
}

// The value to write: its type and bytes, or the error code of data that no retry can mend.
struct RegistryData {
  uint32_t type = platform::kRegSz;
  std::string bytes;
  // Zero means that `bytes` can be written; otherwise the caller reports this code and does not
  // use `bytes`.
  uint32_t invalid = 0;
};

// The strings of a multi-string joined by single zero bytes, without the list's end.
std::string JoinedItems(std::string_view text) {
  std::string joined;
  for (const std::string& item : MultiStringItems(text)) {
    if (!joined.empty()) joined += '\0';
    joined += item;
  }
  return joined;
}

// Has three outcomes: no value for an unknown type name, `invalid` set for data that does not fit
// its type, or bytes ready to write. The registry is read only for APPEND and PREPEND, so this
// must run before the value is overwritten.
std::optional<RegistryData> DataOfType(platform::Registry& registry, uint32_t view_flag,
                                       platform::RootKey root, const std::string& key,
                                       const std::string& name, const std::string& data,
                                       const std::string& type) {
  RegistryData value;
  if (type == "STRING" || type == "EXPANDSTRING") {
    value.type = type == "STRING" ? platform::kRegSz : platform::kRegExpandSz;
    // The closing zero is part of the stored data: "text" becomes five bytes.
    value.bytes = data + '\0';
  } else if (type == "INTEGER") {
    value.type = platform::kRegDword;
    const std::optional<int32_t> number = TryStrToInt(data);
    if (!number) {
      value.invalid = kErrorNotAnInteger;
      return value;
    }
    // The cast keeps the bit pattern, so -1 is stored as ff ff ff ff and 42 as 2a 00 00 00.
    value.bytes = DwordData(static_cast<uint32_t>(*number));
  } else if (type == "APPEND" || type == "PREPEND") {
    value.type = platform::kRegMultiSz;
    std::string old;
    uint32_t error = 0;
    // Only a multi-string is extended; a value of another type is replaced by the one item.
    std::string items = data;
    if (RegReadMultiString(registry, view_flag, root, key, name, error, old)) {
      old = JoinedItems(old);
      // An empty list gets the item alone: an empty first string would end the list.
      if (!old.empty()) items = type == "APPEND" ? old + '\0' + data : data + '\0' + old;
    }
    // One zero ends the last item and the second ends the list: appending "c" to a, b gives a, 0,
    // b, 0, c, 0, 0, seven bytes.
    value.bytes = items + std::string(2, '\0');
  } else if (type == "BINARY") {
    value.type = platform::kRegBinary;
    const std::optional<std::string> bytes = HexToBytes(data);
    if (!bytes) {
      value.invalid = platform::kErrorInvalidData;
      return value;
    }
    value.bytes = *bytes;
  } else {
    return std::nullopt;
  }
  return value;
}

// Records how to undo the write: the value that is there now is put back, a new one deleted.
StepEnd LogWriteUndo(TNativeThread& thread, platform::RootKey root, const std::string& key,
                     const std::string& name, const std::string& subject) {
  RunContext& ctx = thread.ctx();
  uint32_t type = 0;
  uint32_t error = 0;
  platform::RegistryValue prior;
  if (RegGetValueType(*ctx.seams.registry, ctx.Views.RegistryViewFlag, root, key, name, type) &&
      RegReadValue(*ctx.seams.registry, ctx.Views.RegistryViewFlag, root, key, name, error,
                   prior.data, type)) {
    // The type is kept with the raw bytes, so a string that gets replaced by an integer comes back
    // as a string.
    prior.type = type;
    return LogUndoStep(thread, subject,
                       [&] { return thread.LogRegistryReplace(root, key, name, prior); });
  }
  return LogUndoStep(thread, subject, [&] {
    return thread.LogUndo("Write Registry", ToCommaText({RootKeyHandleText(root), key, name}));
  });
}

bool WriteRegistryAction(TNativeThread& thread, const ActionFields& fields) {
  RunContext& ctx = thread.ctx();
  const bool permanent = TextToBool(Field(fields, 0));
  const std::string& key = Field(fields, 2);
  const std::string& name = Field(fields, 3);
  const std::string& data = Field(fields, 4);
  const std::string& type = Field(fields, 5);
  const std::optional<int32_t> root_number = ParseDecimal32(Field(fields, 1));
  // The range is checked before the cast to RootKey below. A true result from HandleError means
  // stop, hence the negation.
  if (!root_number || *root_number < 0 || *root_number > 3) {
    bool retry = false;
    return !thread.HandleError("No registry root " + Field(fields, 1) + " for " + key, retry, true);
  }
  const auto root = static_cast<platform::RootKey>(*root_number);
  const std::string root_path = AddBackslash(RootKeyName(root)) + AddBackslash(key);
  const std::string subject = root_path + AddBackslash(name) + data;
  if (!thread.AddProgress(subject, kNativeWriteRegistryWeight)) return false;

  FileActionScope scope(thread);
  // Worked out once, outside the retried step, so that a repeated write stores the same bytes and
  // does not extend a list from a fresh read.
  const std::optional<RegistryData> value =
      DataOfType(*ctx.seams.registry, ctx.Views.RegistryViewFlag, root, key, name, data, type);
  if (!value) {
    ctx.Log.Write("        < " + subject + " > not written: no value type " + type);
    return true;
  }
  // This check comes before the undo is logged, so bad data that is ignored leaves no undo entry.
  if (value->invalid != 0) {
    // The data stays what it is: asked once, a retry answer counts as ignore.
    bool retry = false;
    return !thread.HandleError(
        ctx.seams.system_info->SystemErrorMessage(value->invalid) + "\r\n\r\n" + subject, retry,
        true);
  }
  // The undo entry must come before the write, because it reads the value that the write replaces.
  // If logging is skipped, the write is skipped too and the action still returns true.
  if (!permanent) {
    const StepEnd logged = LogWriteUndo(thread, root, key, name, subject);
    if (logged != StepEnd::kDone) return logged != StepEnd::kStop;
  }
  const StepEnd end = RetryCodedStep(thread, subject, [&](uint32_t& code) {
    return RegWriteValue(*ctx.seams.registry, ctx.Views.RegistryViewFlag, root, key, name, code,
                         value->bytes, value->type);
  });
  return EndLoggedStep(thread, end, !permanent,
                       "        < " + root_path + RemoveBackslash(name) + data + " >");
}

std::string FileTypeDescription(RunContext& ctx, int number) {
  // The statement put the type's key, program, description, icon file and icon index first.
  return PrefixedDescription(
      ctx.Native, {StatementParam(ctx.Script, number, 6), StatementParam(ctx.Script, number, 7)});
}

// Fields 0 to 4 come from the description prefix, 5 is the list of extensions and 6 the list of
// verbs. Each verb is comma text inside comma text: name, arguments, DDE message, application,
// topic. A write that returns false ends the action at once, and the values written before it
// stay, with their own undo entries.
bool CreateFileType(TNativeThread& thread, const ActionFields& fields) {
  const std::string& key = Field(fields, 0);
  const std::string& program = Field(fields, 1);
  const std::string& description = Field(fields, 2);
  const std::string& icon_file = Field(fields, 3);
  const std::string& icon_index = Field(fields, 4);
  const std::vector<std::string> extensions = FromCommaText(Field(fields, 5));
  const std::vector<std::string> verbs = FromCommaText(Field(fields, 6));
  const std::string subject = key + ": " + description + "/" + program;
  if (!thread.AddProgress(subject, kNativeFileTypeWeight)) return false;
  // With an empty key the paths below would start at the classes root itself.
  if (key.empty()) {
    thread.ctx().Log.Write("        < " + subject + " > not written: no file-type key");
    return true;
  }
  // The empty name addresses the key's default value, and the final false asks for an undo entry.
  auto write = [&](const std::string& path, const std::string& value) {
    return WriteRegistryString(thread, platform::RootKey::kClassesRoot, path, "", value, false);
  };
  if (!write(key, description)) return false;
  // With file C:\App\demo.exe and index 1 the value is "C:\App\demo.exe,1"; without an index it is
  // the path alone.
  if (!icon_file.empty() && !write(key + "\\DefaultIcon",
                                   icon_index.empty() ? icon_file : icon_file + "," + icon_index)) {
    return false;
  }
  for (const std::string& extension : extensions) {
    // The extension's default value names the file type, replacing an earlier association, which
    // the undo gives back.
    if (!extension.empty() && !write(extension, key)) return false;
  }
  for (const std::string& verb_text : verbs) {
    const std::vector<std::string> verb = FromCommaText(verb_text);
    // Passing this check also means that verb[0] exists for the direct access below.
    if (Field(verb, 0).empty()) continue;
    const std::string shell = key + "\\Shell\\" + verb[0];
    if (!write(shell + "\\Command", "\"" + program + "\" " + Field(verb, 1))) return false;
    // The ddeexec keys are written only for a verb with a DDE message; application and topic may
    // be empty.
    if (Field(verb, 2).empty()) continue;
    if (!write(shell + "\\ddeexec", verb[2]) ||
        !write(shell + "\\ddeexec\\application", Field(verb, 3)) ||
        !write(shell + "\\ddeexec\\topic", Field(verb, 4))) {
      return false;
    }
  }
  thread.ctx().Log.Write("        < " + subject + " >");
  return true;
}

}  // namespace

// The map keys are the action names that the spooler is called with, so they must match the names
// in use.
void AddRegistryActions(NativeActionTable& table) {
  table.actions["Write Registry"] = {WriteRegistryDescription, FramedAction(WriteRegistryAction),
                                     nullptr};
  table.actions["Create File Type"] = {FileTypeDescription, FramedAction(CreateFileType), nullptr};
}

}  // namespace qex
