#include "setup/qexstub/product_hosts.h"

#include <gtest/gtest.h>

#include "setup/dialogs/dialog_runtime.h"
#include "setup/dialogs/fake_dialog_display.h"
#include "setup/engine/exceptions.h"
#include "setup/engine/testing/setup_run_fixture.h"

namespace qex {
namespace {

class NoUi : public StartupUi {
 public:
  std::string ShowStartupForms(const std::string&, const std::string&, const std::string&,
                               const std::string&) override {
    return {};
  }
  std::string ReloadLogo(const std::string&) override { return {}; }
  void SetStartupProgress(int, int) override {}
  void StepStartupProgress() override {}
  void CloseStartupForms() override {}
  void ShowError(const std::string&, const std::string&, bool) override {}
  void ProcessMessages() override {}
  std::optional<int> ChooseLanguage(const std::vector<std::string>&, int selected,
                                    const LanguageChooserTexts& texts) override {
    caption = texts.Caption;
    return selected;
  }
  std::string caption;
};

TEST(ProductScriptHostTest, TryCacheFolderLeavesNothingBehind) {
  SetupRunFixture run;
  NoUi ui;
  FakeDialogDisplay display;
  DialogRuntime dialogs(run.ctx, display);
  ProductScriptHost host(run.ctx, ui, dialogs);
  run.fake.file_system.CreateFolderTree("D:\\Keep");
  EXPECT_TRUE(host.TryCacheFolder("D:\\Keep\\New\\Cache\\"));
  EXPECT_TRUE(run.fake.file_system.folders.contains("D:\\Keep"));
  EXPECT_FALSE(run.fake.file_system.folders.contains("D:\\Keep\\New"));
  run.fake.file_system.failing_paths.insert("E:\\Locked");
  EXPECT_FALSE(host.TryCacheFolder("E:\\Locked\\"));
}

TEST(ProductScriptHostTest, ChooserSpeaksTheMessageTableAndPlugInsWithoutLibraryFail) {
  SetupRunFixture run;
  NoUi ui;
  FakeDialogDisplay display;
  DialogRuntime dialogs(run.ctx, display);
  ProductScriptHost host(run.ctx, ui, dialogs);
  EXPECT_EQ(host.ChooseLanguage({"English", "German"}, 1), 1);
  EXPECT_EQ(ui.caption, "Select Setup Language");
  run.AddStatement("Check Things", {});
  EXPECT_THROW(host.RunPlugInStatement(0), Exception);
}

}  // namespace
}  // namespace qex
