/*
 * Begins or ends a Windows system restore point for a script statement, with parameter 1 choosing
 * which. Beginning stores the sequence number in a variable, and ending takes such a number back,
 * so a script carries it from one statement to the other.
 */
#include <optional>
#include <string>

#include "setup/integration/system_restore/restore_points.h"
#include "setup/statements/system/system_statement_handlers.h"
#include "setup/text/number_text.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

constexpr uint32_t kApplicationInstall = 0;
constexpr uint32_t kApplicationUninstall = 1;
constexpr uint32_t kDeviceDriverInstall = 10;
constexpr uint32_t kModifySettings = 12;

// The restore point type of a type number; nullopt for a number the statement does not know.
std::optional<uint32_t> PointType(const std::string& number_text) {
  // The script's numbers differ from the system's: 1 becomes 12, 2 becomes 1 and 3 becomes 10.
  // Text that is no number turns into -1 and so into nullopt.
  switch (StrToIntDef(number_text, -1)) {
    case 0:
      return kApplicationInstall;
    case 1:
      return kModifySettings;
    case 2:
      return kApplicationUninstall;
    case 3:
      return kDeviceDriverInstall;
    default:
      return std::nullopt;
  }
}

void BeginPoint(ScriptRun& run) {
  RunContext& ctx = run.ctx;
  const std::string description = ExpandVariables(ctx.VariableStore, run.LocalizedParam(4));
  // An unknown number keeps the type already held in the context.
  if (const std::optional<uint32_t> type = PointType(run.Param(5)))
    ctx.Restore.RestorePointType = *type;
  const int64_t sequence = BeginRestorePoint(ctx, description, ctx.Restore.RestorePointType);
  // The status is read after the call that sets it; a failure stores the status name instead of a
  // number.
  const std::string result = ctx.Restore.LastRestoreStatus == 0 ? std::to_string(sequence)
                                                                : GetRestoreStatusName(ctx.Restore);
  WriteStatementResult(ctx, run.Param(3), result, "System Restore Action");
}

void EndPoint(ScriptRun& run) {
  RunContext& ctx = run.ctx;
  const std::optional<int32_t> sequence =
      TryStrToInt(ExpandVariables(ctx.VariableStore, run.Param(6)));
  // Without a number there is no point to end, and the statement does nothing.
  if (!sequence) return;
  EndRestorePoint(ctx, *sequence, false);
  if (TextToBool(run.Param(7))) RemoveRestorePoint(ctx, static_cast<uint32_t>(*sequence));
}

}  // namespace

void StatementSystemRestore(ScriptRun& run) {
  if (TextToBool(run.Param(1))) {
    BeginPoint(run);
  } else {
    EndPoint(run);
  }
}

}  // namespace qex
