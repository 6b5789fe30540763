#include "setup/statements/dialogs/dialog_statements.h"

#include <optional>
#include <string>

#include "setup/run/script_run.h"
#include "setup/text/text.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

constexpr char kWindowHandle[] = "WINDOWHANDLE";

// Dialog results: a modeless display counts as 0; the others are the answers of a modal one.
constexpr int kDialogNotModal = 0;
constexpr int kDialogCancel = 2;
constexpr int kDialogNext = 6;
constexpr int kDialogBack = 7;
constexpr int kDialogCustom = 8;

// The result variable's text of a dialog result; nothing for a result without one.
std::optional<std::string> ResultText(int result, const std::string& custom_result) {
  switch (result) {
    case kDialogNotModal:
      return "NOTMODAL";
    case kDialogCancel:
      return "CANCEL";
    case kDialogNext:
      return "NEXT";
    case kDialogBack:
      return "BACK";
    case kDialogCustom:
      return AsciiUpperCase(custom_result);
    default:
      return std::nullopt;
  }
}

// The statement's condition holds when its variable's truth value equals parameter 6; the
// dialog is then skipped. Without a condition variable the dialog is always shown.
bool SkippedByCondition(ScriptRun& run) {
  const std::string variable = VariableName(run.Param(4));
  if (variable.empty()) return false;
  return TextToBool(GetVariable(run.ctx, variable)) == TextToBool(run.Param(6));
}

void StatementDisplayDialog(ScriptRun& run) {
  static constexpr char kSource[] = "Display Dialog";
  if (SkippedByCondition(run)) return;
  DialogDisplayMode mode = DialogDisplayMode::kWizardPage;
  if (!run.in_wizard_loop) {
    mode = TextToBool(run.Param(3)) ? DialogDisplayMode::kModal : DialogDisplayMode::kModeless;
  }
  std::string custom_result;
  const int result = run.host.DisplayDialog(run.current, mode, custom_result);
  if (mode != DialogDisplayMode::kWizardPage) {
    UpdateVariable(run.ctx, kWindowHandle, std::to_string(run.ctx.DialogWindowHandle), kSource);
  }
  const std::string variable = run.Param(2);
  if (!variable.empty()) {
    if (!VariableExists(run.ctx, variable)) {
      SetVariable(run.ctx, AsciiUpperCase(variable), "", kSource);
    }
    if (auto text = ResultText(result, custom_result)) {
      UpdateVariable(run.ctx, variable, *text, kSource);
    }
  }
  if (!run.in_wizard_loop) return;
  if (result == kDialogNext) run.wizard_direction = 1;
  if (result == kDialogBack) run.wizard_direction = -1;
  if (result == kDialogCancel) run.wizard_direction = 0;
}

void StatementHideDialog(ScriptRun& run) {
  run.host.HideDialog();
  UpdateVariable(run.ctx, kWindowHandle, "0", "Hide Dialog");
}

}  // namespace

void AddDialogStatements(StatementCatalogue& catalogue) {
  constexpr StatementFamily kFamily = StatementFamily::kDialogs;
  catalogue.Declare("Display Dialog", kFamily, StatementDisplayDialog,
                    Check(ValidationRule::kDisplayDialog));
  catalogue.Declare("Hide Dialog", kFamily, StatementHideDialog);
  catalogue.DeclarePending("MessageBox", kFamily, ResultOptional(5));
  catalogue.DeclarePending("MessageBalloon", kFamily);
  catalogue.DeclarePending("System Tray", kFamily);
  catalogue.DeclarePending("Web Media Block", kFamily, Check(ValidationRule::kWebMediaBlock));
}

}  // namespace qex
