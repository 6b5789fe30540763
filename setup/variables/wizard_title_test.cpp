/*
 * Checks how the window title follows from TITLE and QUIBLOGO by running a table of cases through
 * SetVariable, RefreshWizardTitle and GetWizardTitle on a fake platform.
 */
#include "setup/variables/wizard_title.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

TEST(WizardTitleTest, TitleFromTitleAndLogoFlag) {
  struct Case {
    const char* title;
    const char* quiblogo;
    const char* window_title;
  };
  const Case cases[] = {
      {"", "", "Kestrova Wizard"},
      {"Acme Ledger", "", "Acme Ledger - Kestrova Wizard"},
      {"Acme Ledger", "FALSE", "Acme Ledger - Kestrova Wizard"},
      {"Acme Ledger", "TRUE", "Acme Ledger"},
      {"Acme Ledger", "true", "Acme Ledger"},
      {"", "TRUE", ""},  // message boxes get an empty title
      {"Acme Ledger", "1", "Acme Ledger - Kestrova Wizard"},
  };
  for (const Case& c : cases) {
    // A new platform and context for each case, so that no variable or title flag carries over
    // from the case before.
    platform::FakePlatform fake;
    RunContext ctx(fake.Seams());
    SetVariable(ctx, "TITLE", c.title, "Initialization");
    SetVariable(ctx, "QUIBLOGO", c.quiblogo, "Initialization");
    // GetWizardTitle reads fields of the context, not the variables, so they are copied over
    // first.
    RefreshWizardTitle(ctx);
    EXPECT_EQ(GetWizardTitle(ctx), c.window_title) << c.title << "/" << c.quiblogo;
  }
  EXPECT_EQ(GetWizardTitleSuffix(), " - Kestrova Wizard");
}

}  // namespace
}  // namespace qex
