/*
 * Runs a successful load and then a failing one on the same context, over a fake file system. The
 * order matters, because the second load has to clear what the first one stored.
 */
#include "setup/run/run_language.h"

#include <gtest/gtest.h>

#include "setup/run/testing/setup_run_fixture.h"

namespace qex {
namespace {

TEST(RunLanguageTest, LoadsTheTranslationsOrKeepsTheDefaults) {
  SetupRunFixture run;
  run.ctx.Prologue.TranslationKeyName = "Demo";
  auto& files = run.fake.file_system.files;
  files["C:\\TEMP\\qex1\\Demo.mtx"] = "{ID}\r\n";
  files["C:\\TEMP\\qex1\\translations.Original"] = "Hello\r\n";
  files["C:\\TEMP\\qex1\\translations.German"] = "Hallo\r\n";
  std::string block;
  for (int i = 1; i <= MessageTable::kBlockLines; ++i) block += i == 23 ? "Assistent\r\n" : "x\r\n";
  files["C:\\TEMP\\qex1\\shared.translations.German"] = block;

  EXPECT_EQ(LoadRunLanguage(run.ctx, "German"), "German");
  EXPECT_EQ(run.ctx.Translations.Translated, std::vector<std::string>{"Hallo"});
  EXPECT_EQ(run.ctx.Messages.Text(Msg::kKestrovaWizard), "Assistent");

  EXPECT_EQ(LoadRunLanguage(run.ctx, "Polish"), "");
  EXPECT_TRUE(run.ctx.Translations.Translated.empty());
}

}  // namespace
}  // namespace qex
