#include "setup/statements/dialogs/dialog_statements.h"

#include <optional>
#include <string>

#include "setup/run/script_run.h"
#include "setup/statements/dialogs/message_statements.h"
#include "setup/statements/dialogs/web_media_block.h"
#include "setup/text/text.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

constexpr char kWindowHandle[] = "WINDOWHANDLE";

// The result variable's text of a dialog result; nothing for a result without one.
std::optional<std::string> ResultText(int result, const std::string& custom_result) {
  switch (result) {
    case kDialogResultNotModal:
      return "NOTMODAL";
    case kDialogResultCancel:
      return "CANCEL";
    case kDialogResultNext:
      return "NEXT";
    case kDialogResultBack:
      return "BACK";
    case kDialogResultCustom:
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
  const int result = run.host.Dialogs().DisplayDialog(run.current, mode, custom_result);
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
  if (result == kDialogResultNext) run.wizard_direction = 1;
  if (result == kDialogResultBack) run.wizard_direction = -1;
  if (result == kDialogResultCancel) run.wizard_direction = 0;
}

void StatementHideDialog(ScriptRun& run) {
  run.host.Dialogs().HideDialog();
  UpdateVariable(run.ctx, kWindowHandle, "0", "Hide Dialog");
}

}  // namespace

void AddDialogStatements(StatementCatalogue& catalogue) {
  constexpr StatementFamily kFamily = StatementFamily::kDialogs;
  catalogue.Declare("Display Dialog", kFamily, StatementDisplayDialog,
                    Check(ValidationRule::kDisplayDialog));
  catalogue.Declare("Hide Dialog", kFamily, StatementHideDialog);
  catalogue.Declare("MessageBox", kFamily, StatementMessageBox, ResultOptional(5));
  catalogue.Declare("MessageBalloon", kFamily, StatementMessageBalloon);
  catalogue.Declare("System Tray", kFamily, StatementSystemTray);
  catalogue.Declare("Web Media Block", kFamily, StatementWebMediaBlock,
                    Check(ValidationRule::kWebMediaBlock));
}

}  // namespace qex
