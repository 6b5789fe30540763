#include "setup/qexstub/product_hosts.h"

#include <gtest/gtest.h>

#include "setup/engine/exceptions.h"
#include "setup/engine/testing/setup_run_fixture.h"

namespace qex {
namespace {

class NoUi : public StartupUi {
 public:
  void ShowStartupForms(const std::string&, const std::string&, const std::string&,
                        const std::string&) override {}
  void ReloadLogo(const std::string&) override {}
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
  ProductScriptHost host(run.ctx, ui);
  run.fake.file_system.CreateFolderTree("D:\\Keep");
  EXPECT_TRUE(host.TryCacheFolder("D:\\Keep\\New\\Cache\\"));
  EXPECT_TRUE(run.fake.file_system.folders.contains("D:\\Keep"));
  EXPECT_FALSE(run.fake.file_system.folders.contains("D:\\Keep\\New"));
  run.fake.file_system.failing_paths.insert("E:\\Locked");
  EXPECT_FALSE(host.TryCacheFolder("E:\\Locked\\"));
}

TEST(ProductScriptHostTest, ChooserSpeaksTheMessageTableAndDialogsGoOn) {
  SetupRunFixture run;
  NoUi ui;
  ProductScriptHost host(run.ctx, ui);
  EXPECT_EQ(host.ChooseLanguage({"English", "German"}, 1), 1);
  EXPECT_EQ(ui.caption, "Select Setup Language");
  EXPECT_EQ(host.DisplayDialog(0), 6);
  run.AddStatement("Check Things", {});
  EXPECT_THROW(host.RunPlugInStatement(0), Exception);
}

}  // namespace
}  // namespace qex
