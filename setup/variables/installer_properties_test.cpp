/*
 * Follows a few properties from the queue to the list of secrets, checking the stored form as well
 * as the result.
 */
#include "setup/variables/installer_properties.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"

namespace qex {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

TEST(InstallerPropertiesTest, SecretPropertiesStayQueuedAndAreListedForTheCommandLine) {
  platform::FakePlatform fake;
  RunContext ctx{fake.Seams()};
  QueueInstallerProperty(ctx.Installer, "AHD0", "TRUE");
  QueueInstallerProperty(ctx.Installer, "PHD0_7", "first\r\npw", PropertySecrecy::kSecret);
  QueueInstallerProperty(ctx.Installer, "PHD1_7", "other", PropertySecrecy::kSecret);
  // A name once marked stays secret when queued again.
  QueueInstallerProperty(ctx.Installer, "PHD0_7", "last");
  EXPECT_EQ(ctx.Installer.PendingPropertyNames,
            (std::vector<std::string>{"AHD0", "PHD0_7", "PHD1_7", "PHD0_7"}));
  EXPECT_EQ(ctx.Installer.PendingPropertyValues[1], "first$NEWLINE$pw");
  EXPECT_EQ(ctx.Installer.SecretPropertyNames, (std::set<std::string>{"PHD0_7", "PHD1_7"}));
  // "PHD0_7" stays ahead of "PHD1_7" because its first entry came first, though its value is the
  // last one queued. "AHD0" was not marked and is absent.
  EXPECT_EQ(QueuedSecretProperties(ctx.Installer),
            (Pairs{{"PHD0_7", "last"}, {"PHD1_7", "other"}}));

  // Dropping the last pair, from both lists to keep them aligned, makes the first "PHD0_7" value
  // count again, now with its CR LF restored.
  ctx.Installer.PendingPropertyNames.pop_back();
  ctx.Installer.PendingPropertyValues.pop_back();
  EXPECT_EQ(QueuedSecretProperties(ctx.Installer),
            (Pairs{{"PHD0_7", "first\r\npw"}, {"PHD1_7", "other"}}));
}

}  // namespace
}  // namespace qex
