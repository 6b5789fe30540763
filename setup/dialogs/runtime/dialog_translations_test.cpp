/*
 * Writes a small set of translation files into the fake support folder, loads them and checks the
 * captions of a prepared dialog. The second test covers the two cases that give empty lists.
 */
#include "setup/dialogs/runtime/dialog_translations.h"

#include "setup/dialogs/runtime/testing/dialog_runtime_fixture.h"

namespace qex {
namespace {

constexpr char kPage[] = R"(object Page: TPoolTemplate
  ClientWidth = 400
  ClientHeight = 300
  object Greeting: TLabel
    Caption = 'Welcome'
  end
  object Untranslated: TLabel
    Caption = 'Stays'
  end
end)";

class DialogTranslationsTest : public DialogRuntimeTest {
 protected:
  void SetUp() override {
    DialogRuntimeTest::SetUp();
    // The loader adds no separator, and kSupport ends without one.
    ctx.SupportFolder = std::string(kSupport) + "\\";
    ctx.Prologue.TranslationKeyName = "Demo";
    // Second lines belong together across the three files: dialog 0.wzd, control Greeting, text
    // Willkommen.
    Write("translations.Map", "Settings\r\n0.wzd\r\n");
    Write("Demo.mtx", "{A-GUID}\r\nGreeting\r\n");
    Write("translations.German", "Einstellung\r\nWillkommen\r\n");
  }
  void Write(const std::string& name, const std::string& text) {
    fake.file_system.files[ctx.SupportFolder + name] = text;
  }
};

TEST_F(DialogTranslationsTest, RunLanguageTranslatesTheDialogsCaptions) {
  runtime.Captions.CurrentLanguage = "German";
  // Language and lists are set before PrepareDialog, whose result is checked below.
  runtime.Captions.Translations = LoadDialogTranslations(ctx, "German");
  EXPECT_EQ(runtime.Captions.Translations.DialogNames.size(), 2u);
  TPoolTemplate& form = Load("0", kPage);
  runtime.PrepareDialog("0");
  EXPECT_EQ(TextProperty(Control(form, "Greeting"), "Caption"), "Willkommen");
  EXPECT_EQ(TextProperty(Control(form, "Untranslated"), "Caption"), "Stays");
}

TEST_F(DialogTranslationsTest, NoLanguageOrAMissingFileLeavesTheCaptions) {
  EXPECT_TRUE(LoadDialogTranslations(ctx, "").Texts.empty());
  // The other two files stay readable, so the empty lists below show that one failure discards
  // them all.
  fake.file_system.files.erase(ctx.SupportFolder + "translations.Map");
  const DialogTranslations missing = LoadDialogTranslations(ctx, "German");
  EXPECT_TRUE(missing.DialogNames.empty());
  EXPECT_TRUE(missing.ControlNames.empty());
  EXPECT_TRUE(missing.Texts.empty());
}

}  // namespace
}  // namespace qex
