/*
 * Enters six statements in the catalogue, pairing handlers with checks where a statement has one;
 * two handlers are written here, the others come from the message and web media sources. Showing a
 * dialog runs in a fixed order: the condition may skip it, the wizard loop or parameter 3 picks
 * the display mode, the host shows it, and the answer then goes to the script's variables. Inside
 * a wizard loop the answer also sets the direction in which the loop moves on.
 */
#include "setup/statements/dialogs/dialog_statements.h"

#include <optional>
#include <string>

#include "setup/run/script_run.h"
#include "setup/script/statement_validation.h"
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
    // A custom answer comes back as text beside the number and is stored in upper case:
    // "FinishButton" becomes FINISHBUTTON.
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
  // Both sides are compared as truth values, not as text: "-1" against "TRUE" skips the dialog,
  // and so does an undefined variable against an empty parameter, since both count as false.
  return TextToBool(GetVariable(run.ctx.VariableStore, variable)) == TextToBool(run.Param(6));
}

void StatementDisplayDialog(ScriptRun& run) {
  static constexpr char kSource[] = "Display Dialog";
  if (SkippedByCondition(run)) return;
  DialogDisplayMode mode = DialogDisplayMode::kWizardPage;
  // Parameter 3 is read only outside a wizard loop; within one the dialog is a wizard page
  // whatever it says.
  if (!run.in_wizard_loop) {
    mode = TextToBool(run.Param(3)) ? DialogDisplayMode::kModal : DialogDisplayMode::kModeless;
  }
  std::string custom_result;
  const int result = run.host.Dialogs().DisplayDialog(run.current, mode, custom_result);
  // The handle is read after the host returns, so it reflects what the call left on screen. A
  // wizard page leaves the script's variable alone.
  if (mode != DialogDisplayMode::kWizardPage) {
    UpdateVariable(run.ctx, kWindowHandle, std::to_string(run.ctx.DialogWindowHandle), kSource);
  }
  const std::string variable = run.Param(2);
  if (!variable.empty()) {
    // Created before the answer is turned into text, so the variable exists, empty, even after an
    // answer without one.
    if (!VariableExists(run.ctx.VariableStore, variable)) {
      SetVariable(run.ctx, AsciiUpperCase(variable), "", kSource);
    }
    if (auto text = ResultText(result, custom_result)) {
      UpdateVariable(run.ctx, variable, *text, kSource);
    }
  }
  if (!run.in_wizard_loop) return;
  // Any other answer, a custom one included, leaves the direction as it was.
  if (result == kDialogResultNext) run.wizard_direction = 1;
  if (result == kDialogResultBack) run.wizard_direction = -1;
  if (result == kDialogResultCancel) run.wizard_direction = 0;
}

void StatementHideDialog(ScriptRun& run) {
  run.host.Dialogs().HideDialog();
  UpdateVariable(run.ctx, kWindowHandle, "0", "Hide Dialog");
}

// Parameter 1 names the dialog, 2 its result variable, 4 the variable of its condition.
StatementRejection CheckDisplayDialog(StatementValidation& statement) {
  if (statement.Param(1).empty()) return "Dialog name not specified";
  statement.DefineIfGiven(2);
  const std::string variable = statement.Param(4);
  if (!variable.empty() && !statement.NamesVariable(variable)) {
    return kVariableNotDefined + variable;
  }
  return std::nullopt;
}

// Parameter 1 is the file the block makes, 2 its download URLs.
StatementRejection CheckWebMediaBlock(StatementValidation& statement) {
  const std::string file = statement.Param(1);
  if (!file.empty() && statement.Param(2).empty()) {
    return "Web Media Block must have at least one download URL";
  }
  const size_t folder_end = file.find_last_of("\\:");
  // The name starts after the last backslash or colon, so C:\media\a.exe is judged as a.exe. A
  // forward slash does not separate folders here: media/a.exe is refused.
  const std::string_view file_name =
      std::string_view(file).substr(folder_end == std::string::npos ? 0 : folder_end + 1);
  if (file_name.find_first_of("/*?\"<>|\\:") != std::string_view::npos) {
    return "Web Media Block name must be a legal file name";
  }
  return std::nullopt;
}

}  // namespace

void AddDialogStatements(StatementCatalogue& catalogue) {
  constexpr StatementFamily kFamily = StatementFamily::kDialogs;
  catalogue.Declare("Display Dialog", kFamily, StatementDisplayDialog,
                    {.check = CheckDisplayDialog, .flags = kAllowedInWizardLoop});
  catalogue.Declare("Hide Dialog", kFamily, StatementHideDialog);
  // The 5 is the parameter StatementMessageBox stores its answer in; the two must agree.
  catalogue.Declare("MessageBox", kFamily, StatementMessageBox, {.check = ResultOptional<5>});
  catalogue.Declare("MessageBalloon", kFamily, StatementMessageBalloon);
  catalogue.Declare("System Tray", kFamily, StatementSystemTray);
  catalogue.Declare("Web Media Block", kFamily, StatementWebMediaBlock,
                    {.check = CheckWebMediaBlock});
}

}  // namespace qex
