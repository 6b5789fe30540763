#include "setup/statements/variables/set_variable.h"

#include <algorithm>

#include "setup/run/script_run.h"
#include "setup/text/number_text.h"
#include "setup/text/text.h"
#include "setup/translations/localize_param.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

constexpr char kSource[] = "Set Variable Action";

void Persist(RunContext& ctx, const std::string& name) {
  auto& list = ctx.PersistedVariables;
  if (std::none_of(list.begin(), list.end(),
                   [&](const std::string& item) { return SameTextAscii(item, name); })) {
    list.push_back(name);
  }
}

// The engine watches some variables: the cancel request, the download time-out and the
// progress display.
void ApplySpecialName(ScriptRun& run, const std::string& name, const std::string& value) {
  RunContext& ctx = run.ctx;
  if (SameTextAscii(name, "ABORT")) {
    UpdateVariable(ctx, "Quib_IsCancelled", value, "Set Variable Tricke");
  } else if (SameTextAscii(name, "Quib_TIMEOUT")) {
    ctx.DownloadReceiveTimeout = StrToIntDef(value, 10);
  } else if (SameTextAscii(name, "PROGRESS") || SameTextAscii(name, "PROGRESSTEXT")) {
    // A position that is no number shows as 0 rather than failing the statement.
    const int32_t position = StrToIntDef(GetVariable(ctx, "PROGRESS"), 0);
    ctx.WorkerActive = true;
    run.host.UpdateProgressDialog(GetVariable(ctx, "PROGRESSTEXT"), position);
    ctx.WorkerActive = false;
  }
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
  value = ExpandVariables(ctx, value);
  if (!VariableExists(ctx, name)) SetVariable(ctx, AsciiUpperCase(name), "", kSource);
  UpdateVariable(ctx, name, value, kSource);
  if (persist) Persist(ctx, name);
  ApplySpecialName(run, name, value);
}

}  // namespace qex
