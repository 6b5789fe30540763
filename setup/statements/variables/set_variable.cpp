#include "setup/statements/variables/set_variable.h"

#include <optional>
#include <string>

#include "setup/components/feature_selections.h"
#include "setup/debug_log/debug_log.h"
#include "setup/native/native_log_files.h"
#include "setup/run/script_run.h"
#include "setup/text/exceptions.h"
#include "setup/text/number_text.h"
#include "setup/text/scoped_flag.h"
#include "setup/text/text.h"
#include "setup/translations/localize_param.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

constexpr char kSetVariableSource[] = "Set Variable Action";

// The engine watches some variables: the cancel request, the download time-out and the
// progress display.
void ApplySpecialName(ScriptRun& run, const std::string& name, const std::string& value) {
  RunContext& ctx = run.ctx;
  if (SameTextAscii(name, "ABORT")) {
    UpdateVariable(ctx, "Quib_IsCancelled", value, "Set Variable Tricke");
  } else if (SameTextAscii(name, "Quib_TIMEOUT")) {
    ctx.Download.DownloadReceiveTimeout = StrToIntDef(value, 10);
  } else if (SameTextAscii(name, "PROGRESS") || SameTextAscii(name, "PROGRESSTEXT")) {
    // A position that is no number fails the statement; the variable keeps the text.
    const std::string position_text = GetVariable(ctx.VariableStore, "PROGRESS");
    const std::optional<int32_t> parsed = TryStrToInt(position_text);
    if (!parsed) throw EConvertError("'" + position_text + "' is not a valid integer value");
    const int32_t position = *parsed;
    const ScopedFlag busy(ctx.WorkerActive);
    run.host.Dialogs().UpdateProgressDialog(GetVariable(ctx.VariableStore, "PROGRESSTEXT"),
                                            position);
  }
}

// The native change logs live in four files at a base path. A base is usable when all four
// exist, or none does and all four can be created empty; otherwise the variable is stored empty.
// The native engine writes each change-log entry to the files as it records it, so no entries
// wait in memory to be appended when the base changes.
std::string CheckNativeLogBase(RunContext& ctx, const std::string& value) {
  if (value.empty() || SameTextAscii(value, "FALSE")) return value;
  if (GetVariable(ctx.VariableStore, "NATIVE_LOGGING") == value) return value;
  if (NativeLogsExist(ctx, value, true)) return value;
  ctx.Log.Write("Set Variable: the native change logs at " + value + " cannot be used");
  return "";
}

}  // namespace

void StatementSetVariable(ScriptRun& run) {
  RunContext& ctx = run.ctx;
  const std::string target = run.Param(1);
  const size_t separator = target.find(kPersistSeparator);
  const std::string name = VariableName(target.substr(0, separator));
  const bool persist = separator != std::string::npos &&
                       target.substr(separator + sizeof kPersistSeparator - 1) == "TRUE";
  std::string value = run.Param(2);
  if (!run.language.empty()) value = LocalizeParam(ctx, value, run.StatementId(), 1);
  value = ExpandVariables(ctx.VariableStore, value);
  DefineVariable(ctx, name, kSetVariableSource);
  if (SameTextAscii(name, "NATIVE_LOGGING")) value = CheckNativeLogBase(ctx, value);
  UpdateVariable(ctx, name, value, kSetVariableSource);
  if (persist) AddPersistedVariable(ctx.PersistedVariables, name);
  ApplySpecialName(run, name, value);
}

}  // namespace qex
