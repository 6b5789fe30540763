/*
 * Checks when shortcut properties are written and what a failed write leaves behind, using the
 * fake shell's record of texts and flags and the debug log.
 */
#include "setup/integration/pinning/shortcut_properties.h"

#include <gtest/gtest.h>

#include "setup/integration/pinning/testing/pinning_fixture.h"

namespace qex {
namespace {

using platform::LinkProperty;

class ShortcutPropertiesTest : public pinning_testing::PinningTest {};

// The two preconditions are broken one at a time: first the file is missing while the system has
// properties, then the file exists but the system has none. Neither may leave a text or flag.
TEST_F(ShortcutPropertiesTest, PropertiesAreWrittenOnlyIntoExistingLinksOfASystemThatHasThem) {
  const std::string link = AddShortcut("Demo.lnk");
  const std::string missing = std::string(pinning_testing::kLinks) + "\\Missing.lnk";
  SetShortcutAppId(fake.Seams(), ctx.Log, missing, "Brannic.Demo");
  ExcludeShortcutFromNewInstall(fake.Seams(), ctx.Log, missing);
  shell.properties_available = false;
  SetShortcutAppId(fake.Seams(), ctx.Log, link, "Brannic.Demo");
  ExcludeShortcutFromNewInstall(fake.Seams(), ctx.Log, link);
  EXPECT_TRUE(shell.texts.empty());
  EXPECT_TRUE(shell.flags.empty());

  // The same link now takes both values, so the empty records above came from the preconditions
  // and not from an unusable link.
  shell.properties_available = true;
  SetShortcutAppId(fake.Seams(), ctx.Log, link, "Brannic.Demo");
  ExcludeShortcutFromNewInstall(fake.Seams(), ctx.Log, link);
  EXPECT_EQ(shell.LinkText(link, LinkProperty::kAppUserModelId), "Brannic.Demo");
  EXPECT_EQ(shell.LinkFlag(link, LinkProperty::kExcludeFromShowInNewInstall), true);
}

TEST_F(ShortcutPropertiesTest, AFailedWriteIsLoggedAndGoesNoFurther) {
  const std::string link = AddShortcut("Demo.lnk");
  // With this text set the fake's writes fail, and the text must reappear behind the property's
  // description in the log.
  shell.property_error = "Committing the link's properties failed";
  SetShortcutAppId(fake.Seams(), ctx.Log, link, "Brannic.Demo");
  ExcludeShortcutFromNewInstall(fake.Seams(), ctx.Log, link);
  EXPECT_NE(Log().find("the application id of " + link +
                       " not written: Committing the link's properties failed"),
            std::string::npos);
  EXPECT_NE(Log().find("the new-install exclusion of " + link + " not written"), std::string::npos);
}

}  // namespace
}  // namespace qex
