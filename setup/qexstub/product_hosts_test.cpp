/*
 * Drives ProductScriptHost over a fake run, a fake dialog display and a start-up interface without
 * forms, so no real window or disk is touched. The tests reach the smaller hosts through its
 * accessors, or let statement handlers call them through a ScriptRun. Each test declares the
 * fixture, the dialog runtime and the catalogue before the host, which keeps references to them.
 */
#include "setup/qexstub/product_hosts.h"

#include <gtest/gtest.h>

#include "setup/dialogs/forms/testing/dialog_test_support.h"
#include "setup/dialogs/host/testing/fake_dialog_display.h"
#include "setup/dialogs/runtime/dialog_runtime.h"
#include "setup/qexstub/testing/no_startup_ui.h"
#include "setup/run/script_run.h"
#include "setup/run/testing/setup_run_fixture.h"
#include "setup/statements/built_in_statements.h"
#include "setup/text/exceptions.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

TEST(ProductScriptHostTest, TryCacheFolderLeavesNothingBehind) {
  SetupRunFixture run;
  NoUi ui;
  FakeDialogDisplay display;
  DialogRuntime dialogs(run.ctx, display);
  const StatementCatalogue statements = BuiltInStatements();
  ProductScriptHost host(run.ctx, ui, dialogs, statements);
  run.fake.file_system.CreateFolderTree("D:\\Keep");
  // New and Cache are both missing, so both are made and removed again; D:\Keep was there before
  // and must survive.
  EXPECT_TRUE(host.EngineCache().TryCacheFolder("D:\\Keep\\New\\Cache\\"));
  EXPECT_TRUE(run.fake.file_system.folders.contains("D:\\Keep"));
  EXPECT_FALSE(run.fake.file_system.folders.contains("D:\\Keep\\New"));
  // Makes the creation fail, so the try has to answer false.
  run.fake.file_system.failing_paths.insert("E:\\Locked");
  EXPECT_FALSE(host.EngineCache().TryCacheFolder("E:\\Locked\\"));
}

TEST(ProductScriptHostTest, ChooserSpeaksTheMessageTableAndPlugInsWithoutLibraryFail) {
  SetupRunFixture run;
  NoUi ui;
  FakeDialogDisplay display;
  DialogRuntime dialogs(run.ctx, display);
  const StatementCatalogue statements = BuiltInStatements();
  ProductScriptHost host(run.ctx, ui, dialogs, statements);
  // NoUi hands back the index it is given, so 1 shows that the selection passes through unchanged;
  // the caption shows that the text comes from the message table.
  EXPECT_EQ(host.Languages().ChooseLanguage({"English", "German"}, 1), 1);
  EXPECT_EQ(ui.caption, "Select Setup Language");
  run.AddStatement("Check Things", {});
  EXPECT_THROW(host.PlugIns().RunPlugInStatement(0), Exception);
}

TEST(ProductScriptHostTest, DialogStatementsShowAndHideAModelessDialog) {
  // A silent run must set the same result variable, but without showing a window.
  for (const bool silent : {false, true}) {
    SetupRunFixture run;
    NoUi ui;
    FakeDialogDisplay display;
    DialogRuntime dialogs(run.ctx, display);
    const StatementCatalogue statements = BuiltInStatements();
    ProductScriptHost host(run.ctx, ui, dialogs, statements);
    dialogs.InitDialogs("C:\\TEMP\\qex1");
    const std::string file = "C:\\TEMP\\qex1\\page.wzd";
    run.fake.file_system.files[file] = DialogFile("object Page: TPoolTemplate\nend");
    run.fake.file_system.files[file + ".qexf"] = "";
    const platform::WindowHandle window = dialogs.LoadDialog("0", file);
    // The first value names the dialog loaded from page.wzd, the second the variable that receives
    // the result.
    run.AddStatement("Display Dialog", {"page", "RES", "FALSE", "", "", ""});
    run.AddStatement("Hide Dialog", {});
    run.ctx.SilentMode = silent;
    ScriptRun script(run.ctx, host, statements);

    // Chooses the statement the handler works on: 0 is Display Dialog, 1 is Hide Dialog, in the
    // order they were added.
    script.current = 0;
    statements.Find("Display Dialog")->handler(script);
    // Silent, nothing is shown: there is no window to name.
    EXPECT_EQ(GetVariable(run.ctx.VariableStore, "WINDOWHANDLE"),
              silent ? "0" : std::to_string(window));
    EXPECT_EQ(GetVariable(run.ctx.VariableStore, "RES"), "NOTMODAL");
    EXPECT_EQ(host.Dialogs().DialogShown(), !silent);

    script.current = 1;
    statements.Find("Hide Dialog")->handler(script);
    // Hiding must end in the same state in both rounds, even though the silent one had nothing to
    // hide.
    EXPECT_EQ(GetVariable(run.ctx.VariableStore, "WINDOWHANDLE"), "0");
    EXPECT_EQ(run.ctx.DialogWindowHandle, 0u);
    EXPECT_FALSE(host.Dialogs().DialogShown());
  }
}

}  // namespace
}  // namespace qex
