#include "setup/translations/localize_param.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"

namespace qex {
namespace {

class LocalizeParamTest : public ::testing::Test {
 protected:
  LocalizeParamTest() {
    // Statement {S} has translations of its parameters 1 and 2; the VELMORAN keys of their
    // parameter 1 ("Localization Variable" writes the markers in mixed case); the translation
    // list is one line short.
    ctx.Translations.Keys =
        HashedStringList({"{S}", "{S}", "{VELMORAN$-$VELMORAN}", "Velmoran$GREETING$Velmoran",
                          "Velmoran$HALF", "{SHORT}"});
    ctx.Translations.Originals = {"Hello", "Bye #TITLE#", "Var", "Hi", "Half", "Cut"};
    ctx.Translations.Translated = {"Hallo", "Tschuess #TITLE#", "Variable", "Servus", "Halb"};
  }

  void SetMode(const char* mode) {
    ctx.Script.CompileConstants = {"TITLE", "Demo"};
    if (*mode)
      ctx.Script.CompileConstants.insert(ctx.Script.CompileConstants.end(), {"LOCMODE", mode});
  }

  platform::FakePlatform fake;
  RunContext ctx{fake.Seams()};
};

TEST_F(LocalizeParamTest, Table) {
  struct Case {
    const char* mode;  // empty: LOCMODE undefined
    const char* text;
    const char* id;
    int param;
    const char* result;
  };
  const Case cases[] = {
      {"", "Hello", "{S}", 1, "Hallo"},
      {"", "Hello", "{s}", 1, "Hallo"},
      {"", "Bye #TITLE#", "{S}", 2, "Tschuess Demo"},
      {"", "Edited after translation", "{S}", 1, "Edited after translation"},
      {"newonly", "Hello", "{S}", 1, "Hallo"},
      {"ALL", "Edited", "{S}", 1, "Hallo"},
      {"", "Hello", "{OTHER}", 1, "Hello"},
      {"VARSONLY", "Hello", "{S}", 1, "Hello"},
      {"varsonly", "Changed", "{VELMORAN$-$VELMORAN}", 1, "Variable"},
      {"VARSONLY", "Hi", "Velmoran$GREETING$Velmoran", 1, "Servus"},
      {"", "Hi", "Velmoran$GREETING$Velmoran", 1, "Servus"},
      {"VARSONLY", "Half", "Velmoran$HALF", 1, "Half"},  // one marker only
      {"ALL", "Half", "Velmoran$HALF", 1, "Halb"},
      {"ALL", "Cut", "{SHORT}", 1, "Cut"},  // beyond the end of the translations
      {"", "Cut", "{SHORT}", 2, "Cut"},     // beyond the end of the originals
      {"ALL", "Zero", "{S}", 0, "Zero"},    // the line before the first key
  };
  for (const Case& c : cases) {
    SetMode(c.mode);
    EXPECT_EQ(LocalizeParam(ctx, c.text, c.id, c.param), c.result)
        << c.mode << " " << c.text << " " << c.id << " " << c.param;
  }
}

}  // namespace
}  // namespace qex
