#include "setup/native/actions/environment_actions.h"

#include <optional>

#include "setup/debug_log/debug_log.h"
#include "setup/native/actions/action_frame.h"
#include "setup/native/actions/native_description.h"
#include "setup/native/native_log_writer.h"
#include "setup/native/native_undo.h"
#include "setup/native/native_weights.h"
#include "setup/system/hex_text.h"
#include "setup/system/registry_data.h"
#include "setup/system/registry_keys.h"
#include "setup/system/registry_readers.h"
#include "setup/system/registry_writers.h"
#include "setup/text/comma_text.h"
#include "setup/text/number_text.h"
#include "setup/text/path_texts.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

constexpr char kSystemEnvironmentKey[] =
    "System\\CurrentControlSet\\Control\\Session Manager\\Environment";
constexpr char kUserEnvironmentKey[] = "Environment";
// How long the broadcast waits for each window: programs that hang are not waited for at all.
constexpr uint32_t kBroadcastTimeoutMs = 1000;

// Operations and positions of the description.
constexpr int kEnvironmentOnlyWhenAbsent = 1;
constexpr int kRemove = 2;
constexpr int kInFront = 0;
constexpr int kReplace = 2;

// Tells the running programs that the environment changed, so that new processes they start
// see it.
void BroadcastEnvironmentChange(TNativeThread& thread) {
  if (!thread.ctx().seams.ui->BroadcastSettingChange("Environment", kBroadcastTimeoutMs)) {
    thread.ctx().Log.Write("          < the environment change could not be broadcast >");
  }
}

// The value as it is stored; nullopt when there is none.
std::optional<platform::RegistryValue> ReadValue(platform::Registry& registry, uint32_t view_flag,
                                                 platform::RootKey root, const std::string& key,
                                                 const std::string& name) {
  platform::RegistryValue value;
  uint32_t error = 0;
  if (!RegGetValueType(registry, view_flag, root, key, name, value.type) ||
      !RegReadValue(registry, view_flag, root, key, name, error, value.data, value.type)) {
    return std::nullopt;
  }
  return value;
}

bool IsText(const platform::RegistryValue& value) {
  return value.type == platform::kRegSz || value.type == platform::kRegExpandSz;
}

std::string SetEnvironmentDescription(RunContext& ctx, int number) {
  auto param = [&](int index) { return StatementParam(ctx.Script, number, index); };
  return ToCommaText({ExpandedParam(ctx, number, 1), ExpandedParam(ctx, number, 2), param(3),
                      param(4), param(5), param(6)});
}

bool SetEnvironment(TNativeThread& thread, const ActionFields& fields) {
  RunContext& ctx = thread.ctx();
  const std::string& name = Field(fields, 0);
  const std::string& text = Field(fields, 1);
  const int operation = StrToIntDef(Field(fields, 2), 0);
  const int position = StrToIntDef(Field(fields, 3), -1);
  const bool log_inverse = TextToBool(Field(fields, 4));
  const bool system_wide = TextToBool(Field(fields, 5));
  const platform::RootKey root =
      system_wide ? platform::RootKey::kLocalMachine : platform::RootKey::kCurrentUser;
  const std::string key = system_wide ? kSystemEnvironmentKey : kUserEnvironmentKey;
  const std::string subject = name + "=" + text;

  if (!thread.AddProgress(subject, kNativeSetEnvironmentWeight)) return false;

  FileActionScope scope(thread);
  const std::optional<platform::RegistryValue> prior =
      ReadValue(*ctx.seams.registry, ctx.Views.RegistryViewFlag, root, key, name);
  if (operation == kEnvironmentOnlyWhenAbsent && prior) return true;
  const bool expandable = prior && prior->type == platform::kRegExpandSz;
  const uint32_t type = expandable ? platform::kRegExpandSz : platform::kRegSz;
  // Joined with the old text, or in place of what was there (nothing, or no text).
  const bool replaces = position == kReplace || !prior || !IsText(*prior);
  std::string value = text;
  if (!replaces) {
    const std::string old = WithoutTerminatingNul(prior->data);
    value = position == kInFront ? text + old : old + text;
  }

  const bool logged = log_inverse && operation != kRemove;
  if (logged) {
    // The undo takes the text out again, or puts back what the value replaced (removing a value
    // that was not there).
    const StepEnd end = LogUndoStep(thread, subject, [&] {
      return thread.LogUndo(
          "Set Environment",
          ToCommaText({RootKeyHandleText(root), key, name, text, std::to_string(type),
                       BoolToText(replaces), prior ? std::to_string(prior->type) : std::string(),
                       prior ? BytesToHex(prior->data) : std::string()}));
    });
    if (end != StepEnd::kDone) return end != StepEnd::kStop;
  }
  const std::string path = AddBackslash(RootKeyName(root)) + AddBackslash(key) + name;
  const StepEnd end = RetryCodedStep(thread, path, [&](uint32_t& code) {
    if (operation != kRemove) {
      return RegWriteValue(*ctx.seams.registry, ctx.Views.RegistryViewFlag, root, key, name, code,
                           value + '\0', type);
    }
    return RegRemoveValue(*ctx.seams.registry, ctx.Views.RegistryViewFlag, root, key, name, code) ||
           code == platform::kErrorFileNotFound;
  });
  if (end == StepEnd::kStop) return false;
  if (end == StepEnd::kSkipped) {
    if (logged) thread.DropLastLogEntry();
    return true;
  }
  ctx.Log.Write("        < " + subject + " >");
  BroadcastEnvironmentChange(thread);
  return true;
}

// Entry items: root, key, name, the text added, the type written, "TRUE" when the value was
// replaced; then the type and bytes (hexadecimal) of the value replaced, empty when there was
// none (entries of older runs end before them).
bool DeleteEnvironment(TNativeThread& thread, const NativeUndoData& data) {
  RunContext& ctx = thread.ctx();
  const std::optional<platform::RootKey> root =
      data.size() < 6 ? std::nullopt : RootKeyFromHandleText(data[0]);
  if (!root) {
    ctx.Log.Write("Native undo: the environment entry does not read");
    return true;
  }
  const std::string& key = data[1];
  const std::string& name = data[2];
  const std::string& text = data[3];
  const uint32_t type = data[4] == "1" ? platform::kRegSz : platform::kRegExpandSz;
  std::optional<platform::RegistryValue> prior;
  if (data.size() >= 8 && !data[6].empty()) {
    const std::optional<int64_t> prior_type = ParseDecimal(data[6]);
    const std::optional<std::string> prior_bytes = HexToBytes(data[7]);
    if (prior_type && *prior_type >= 0 && *prior_type <= 0xffffffffLL && prior_bytes) {
      prior = platform::RegistryValue{static_cast<uint32_t>(*prior_type), *prior_bytes};
    }
  }

  // What the value becomes: the replaced value, the current one without the text, or nothing.
  std::optional<platform::RegistryValue> restored = prior;
  if (data[5] != "TRUE") {
    std::string current;
    uint32_t error = 0;
    const bool read = type == platform::kRegSz
                          ? RegReadString(*ctx.seams.registry, ctx.Views.RegistryViewFlag, *root,
                                          key, name, error, current)
                          : RegReadExpandString(*ctx.seams.registry, ctx.Views.RegistryViewFlag,
                                                *root, key, name, error, current);
    const size_t found = read && !text.empty() ? current.find(text) : std::string::npos;
    if (found == std::string::npos) return true;
    current.erase(found, text.size());
    // A value that holds nothing of its own any more goes, unless it was there before.
    restored.reset();
    if (!current.empty() || prior) restored = platform::RegistryValue{type, current + '\0'};
  }
  const std::string path = AddBackslash(RootKeyName(*root)) + AddBackslash(key) + name;
  const StepEnd end = RetryCodedStep(thread, path, [&](uint32_t& code) {
    if (restored)
      return RegWriteValue(*ctx.seams.registry, ctx.Views.RegistryViewFlag, *root, key, name, code,
                           restored->data, restored->type);
    return RegRemoveValue(*ctx.seams.registry, ctx.Views.RegistryViewFlag, *root, key, name,
                          code) ||
           code == platform::kErrorFileNotFound;
  });
  if (end == StepEnd::kStop) return false;
  if (end == StepEnd::kDone) {
    ctx.Log.Write("        < " + name + "=" + text + " >");
    BroadcastEnvironmentChange(thread);
  }
  return true;
}

}  // namespace

void AddEnvironmentActions(NativeActionTable& table) {
  table.actions["Set Environment"] = {SetEnvironmentDescription, FramedAction(SetEnvironment),
                                      nullptr};
  table.inverses["Delete Environment"] = {
      false,
      [](TNativeThread&, const NativeUndoData& data) {
        return data.size() < 4 ? std::string("Delete Environment") : data[2] + "=" + data[3];
      },
      DeleteEnvironment};
}

}  // namespace qex
