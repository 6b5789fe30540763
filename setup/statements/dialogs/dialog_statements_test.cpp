/*
 * Runs small scripts against a fake host and checks what the two dialog statements leave behind:
 * whether the dialog was shown, in which mode, and what the result and window handle variables
 * hold. The fake host's scripted answers stand for the user's.
 */
#include "setup/statements/dialogs/dialog_statements.h"

#include <gtest/gtest.h>

#include "setup/statements/testing/script_test_fixture.h"

namespace qex {
namespace {

class DialogStatementsTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    // Gives the fake dialogs the run's own handle to write, so that showing and hiding change it
    // as the statements expect.
    host.dialogs.dialog_window_handle = &ctx.DialogWindowHandle;
  }
};

TEST_F(DialogStatementsTest, ConditionVariableEqualToParameterSixSkipsTheDialog) {
  struct Case {
    const char* value;  // nullptr: the variable is undefined
    const char* compared;
    bool shown;
  };
  // The rows also fix what counts as true: "-1" and "true" do, "1" and the empty text do not. An
  // undefined variable behaves like a false one.
  const Case cases[] = {
      {"TRUE", "TRUE", false}, {"-1", "TRUE", false}, {"true", "TRUE", false},
      {"FALSE", "TRUE", true}, {"1", "TRUE", true},   {"", "TRUE", true},
      {"FALSE", "", false},    {"TRUE", "", true},    {nullptr, "", false},
      {nullptr, "TRUE", true},
  };
  for (const Case& c : cases) {
    host.calls.clear();
    ctx.CommandLineProperties.clear();
    // The list alternates names and values, so this defines COND before the script starts.
    if (c.value != nullptr) ctx.CommandLineProperties = {"COND", c.value};
    Load({"Display Dialog|page|RES|TRUE|$COND$||" + std::string(c.compared)});
    Run();
    const std::string label = std::string(c.value ? c.value : "(undefined)") + "/" + c.compared;
    EXPECT_EQ(host.Called("DisplayDialog 0"), c.shown) << label;
    // A skipped dialog stores nothing.
    EXPECT_EQ(VariableExists(ctx.VariableStore, "RES"), c.shown) << label;
  }
  // Without a condition variable the dialog is always shown.
  host.calls.clear();
  Load({"Display Dialog|page||TRUE|||TRUE"});
  Run();
  EXPECT_TRUE(host.Called("DisplayDialog 0"));
}

TEST_F(DialogStatementsTest, ResultVariableNamesTheAnswer) {
  struct Case {
    int answer;
    const char* modal;
    std::string stored;
  };
  // Answers 5 and -1 have no text and must leave the earlier value. With parameter 3 empty or
  // FALSE the dialog is modeless, so the scripted answer 6 never reaches the variable.
  const Case cases[] = {
      {2, "TRUE", "CANCEL"},       {6, "TRUE", "NEXT"},         {7, "-1", "BACK"},
      {8, "TRUE", "FINISHBUTTON"}, {6, "", "NOTMODAL"},         {6, "FALSE", "NOTMODAL"},
      {5, "TRUE", "(unchanged)"},  {-1, "TRUE", "(unchanged)"},
  };
  host.dialogs.custom_answer = "FinishButton";
  for (const Case& c : cases) {
    host.dialogs.dialog_results = {c.answer};
    const std::string page = std::string("Display Dialog|page|Res|") + c.modal + "|||";
    EXPECT_EQ(Trace({"Set Variable|Res|(unchanged)", page, "Set Variable|T|$RES$"}), c.stored)
        << c.answer;
  }
  // An undefined result variable is created empty even when the answer has no text.
  host.dialogs.dialog_results = {5};
  Load({"Display Dialog|page|NEW|TRUE|||"});
  Run();
  EXPECT_TRUE(VariableExists(ctx.VariableStore, "NEW"));
  EXPECT_EQ(Var("NEW"), "");
}

TEST_F(DialogStatementsTest, WindowHandleFollowsTheDisplayMode) {
  // Modal: no dialog window remains; modeless: the dialog's window; Hide Dialog: none again.
  Load({"Display Dialog|page||TRUE|||", "Set Variable|T|$WINDOWHANDLE$", "Display Dialog|page|||||",
        "Set Variable|T|$T$ $WINDOWHANDLE$", "Hide Dialog", "Set Variable|T|$T$ $WINDOWHANDLE$"});
  // Starts at a value no step should store, so the first 0 proves that the handle was read after
  // the dialog closed.
  ctx.DialogWindowHandle = 77;
  Run();
  // T collects the handle after each step: 0 after the modal dialog, 4242 for the modeless one, 0
  // once hidden.
  EXPECT_EQ(Var("T"), "0 4242 0");
  EXPECT_EQ(
      host.dialogs.display_modes,
      (std::vector<DialogDisplayMode>{DialogDisplayMode::kModal, DialogDisplayMode::kModeless}));
  EXPECT_TRUE(host.Called("HideDialog"));
  EXPECT_EQ(ctx.DialogWindowHandle, 0u);
}

TEST_F(DialogStatementsTest, WizardPagesAreModalAndLeaveTheWindowHandle) {
  host.dialogs.display_modes.clear();
  // Page one answers next and page two the custom text, which is stored as SKIP.
  host.dialogs.dialog_results = {6, 8};
  host.dialogs.custom_answer = "Skip";
  Load({"Set Variable|WINDOWHANDLE|55", "Wizard Loop", "  Display Dialog|one|RES||||",
        "  Display Dialog|two|RES|FALSE|||", "End", "Set Variable|T|$WINDOWHANDLE$ $RES$"});
  ctx.CommandLineProperties = {"T", ""};
  Run();
  // The 55 set by the script survives both pages, and FALSE in parameter 3 of page two does not
  // make it modeless.
  EXPECT_EQ(Var("T"), "55 SKIP");
  EXPECT_EQ(host.dialogs.display_modes,
            (std::vector<DialogDisplayMode>{DialogDisplayMode::kWizardPage,
                                            DialogDisplayMode::kWizardPage}));
}

}  // namespace
}  // namespace qex
