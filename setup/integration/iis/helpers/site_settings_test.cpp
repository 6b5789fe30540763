/*
 * Checks the conversions between setup values and configuration texts, with no IIS needed. Tables
 * of input and expected result cover the ordinary cases together with the edges: empty text,
 * negative numbers, overflow and values just outside a range. The tests share no state, so they
 * can run in any order.
 */
#include "setup/integration/iis/helpers/site_settings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace ahadmin {
namespace {

TEST(SiteSettingsTest, SiteValuesAreWrittenAsTheConfigurationWritesThem) {
  EXPECT_EQ(BindingInformation("10.0.0.1", "8080", "shop.test"), "10.0.0.1:8080:shop.test");
  EXPECT_EQ(BindingInformation("", "80", ""), "*:80:");
  // 3725 is one hour, two minutes and five seconds; 86400 + 61 goes past a day and so needs the
  // "1." in front; -5 is clamped to zero.
  const std::pair<int32_t, const char*> spans[] = {
      {120, "00:02:00"}, {3725, "01:02:05"}, {86400 + 61, "1.00:01:01"}, {-5, "00:00:00"}};
  for (const auto& [seconds, text] : spans) EXPECT_EQ(TimeSpanText(seconds), text) << seconds;
  EXPECT_EQ(MaxConnectionsText(true, 50), "4294967295");
  EXPECT_EQ(MaxConnectionsText(false, 50), "50");
  EXPECT_EQ(MaxConnectionsText(false, -1), "4294967295");
}

TEST(SiteSettingsTest, ASiteNumberIsAWholeNumberText) {
  // "7a" starts as a number but does not end as one, and "99999999999" is all digits but beyond 32
  // bits. Both must give nullopt, not a partial or clipped number.
  const std::pair<const char*, std::optional<int32_t>> cases[] = {
      {"7", 7},           {"-3", -3},           {"x", std::nullopt},
      {"", std::nullopt}, {"7a", std::nullopt}, {"99999999999", std::nullopt},
  };
  for (const auto& [text, number] : cases) EXPECT_EQ(SiteNumberOf(text), number) << text;
}

TEST(SiteSettingsTest, FolderTextsBecomeUrlPathsAndItems) {
  // The last case covers three rules at once: backslashes turn into slashes, the outer ones go and
  // the inner one stays.
  const std::pair<const char*, const char*> urls[] = {
      {"", "/"}, {"/", "/"}, {"store", "/store"}, {"\\shop\\store\\", "/shop/store"}};
  for (const auto& [path, url] : urls) EXPECT_EQ(FolderUrl(path), url) << path;
  // Covers blanks around items and the empty item between two commas.
  EXPECT_EQ(CommaItems(" index.htm , home.htm,,start.htm "),
            (std::vector<std::string>{"index.htm", "home.htm", "start.htm"}));
  EXPECT_TRUE(CommaItems("").empty());
  EXPECT_EQ(MimeMapOf(".q=text/q"), std::make_pair(std::string(".q"), std::string("text/q")));
  EXPECT_EQ(MimeMapOf(".x"), std::make_pair(std::string(".x"), std::string()));
  // The first "=" divides the item, so a type may contain further ones.
  EXPECT_EQ(MimeMapOf("a=b=c"), std::make_pair(std::string("a"), std::string("b=c")));
}

TEST(SiteSettingsTest, TheAccessPolicyNamesWhatTheFolderGrants) {
  FolderSettings settings;
  // The defaults grant nothing, which must still give a word and not an empty text.
  EXPECT_EQ(AccessPolicy(settings), "None");
  settings.access_read = true;
  settings.execute_permissions = 1;
  EXPECT_EQ(AccessPolicy(settings), "Read, Script");
  // Set after Read and Script, yet expected between them: the order of the text is fixed by
  // AccessPolicy, not by the settings.
  settings.access_write = settings.access_source = true;
  settings.execute_permissions = 2;
  EXPECT_EQ(AccessPolicy(settings), "Read, Write, Source, Script, Execute");
}

TEST(SiteSettingsTest, AnExPropertyNameIsASectionAndAnAttribute) {
  // The section has a slash of its own, which shows that the last one divides.
  EXPECT_EQ(
      SectionAndAttribute("system.webServer/directoryBrowse/enabled"),
      std::make_pair(std::string("system.webServer/directoryBrowse"), std::string("enabled")));
  EXPECT_EQ(SectionAndAttribute("enabled"), std::nullopt);
}

TEST(SiteSettingsTest, KeysCompareWithoutRegardToCase) {
  EXPECT_TRUE(SameKey("Qex Shop", "QEX shop"));
  // One text is the start of the other, so a comparison that stopped at the shorter one would
  // wrongly succeed.
  EXPECT_FALSE(SameKey("/store", "/stores"));
}

TEST(SiteSettingsTest, SiteStatesAndCommandsMapToTheMetabasesNumbers) {
  // 4 and -1 lie just outside the known states on either side.
  const std::pair<int32_t, std::optional<int32_t>> states[] = {
      {0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, std::nullopt}, {-1, std::nullopt}};
  for (const auto& [state, metabase] : states) {
    EXPECT_EQ(MetabaseSiteState(state), metabase) << state;
  }
  // Pause stops and continue starts: IIS 7 sites cannot pause.
  const std::pair<int32_t, const char*> commands[] = {
      {0, "Start"}, {1, "Stop"}, {2, "Stop"}, {3, "Start"}};
  for (const auto& [command, method] : commands) {
    SCOPED_TRACE(command);
    const std::optional<SiteCommand> action = SiteCommandOf(command);
    // Stops the test here when there is no action, before the lines below dereference it.
    ASSERT_TRUE(action);
    EXPECT_STREQ(action->method, method);
    EXPECT_EQ(action->state, std::string(method) == "Start" ? kSiteStarted : kSiteStopped);
  }
  EXPECT_FALSE(SiteCommandOf(4));
}

TEST(SiteSettingsTest, ABufferAnswerIsCutToFitAndTerminated) {
  // Filled with "x" so that a terminator can only come from CopyToBuffer.
  char buffer[4] = {'x', 'x', 'x', 'x'};
  CopyToBuffer("abcdef", buffer, sizeof(buffer));
  EXPECT_STREQ(buffer, "abc");
  CopyToBuffer("", buffer, sizeof(buffer));
  EXPECT_STREQ(buffer, "");
  // Neither call may write anything; the test passes by getting through them.
  CopyToBuffer("abc", buffer, 0);
  CopyToBuffer("abc", nullptr, 4);
}

}  // namespace
}  // namespace ahadmin
