/*
 * Checks the pin verb lookup against faked shell resources and the caption matching built on it.
 * The fixture supplies English and German texts; a case changes the Windows version or a resource
 * string and then compares the sorted list or the match result.
 */
#include "setup/integration/pinning/pin_verbs.h"

#include <gtest/gtest.h>

#include "setup/integration/pinning/testing/pinning_fixture.h"

namespace qex {
namespace {

using pinning_testing::PinningTest;

class PinVerbsTest : public PinningTest {};

TEST_F(PinVerbsTest, TheVerbTextsComeFromEveryLanguageOrFromShell32BeforeVista) {
  // A third language repeats the English taskbar text, and its other texts are empty. The expected
  // lists still hold "Pin to Tas&kbar" once and no empty entry.
  AddResources(std::string(pinning_testing::kSystem) + "\\en-GB\\shell32.dll.mui",
               "Pin to Tas&kbar", "", "", "");
  // Makes shell32.dll differ from the language modules, so the result shows which one was read:
  // 5.1 must give this text, 6.0 must not.
  shell.strings[{std::string(pinning_testing::kSystem) + "\\shell32.dll", 5381}] =
      "Pin to Start menu";
  const struct {
    int major, minor;
    bool pin, taskbar;
    std::vector<std::string> verbs;
  } cases[] = {
      {6, 1, true, true, {"An Tas&kleiste anheften", "Pin to Tas&kbar"}},
      {6, 1, false, true, {"Unpin from Tas&kbar", "Von Tas&kleiste l\xF6sen"}},
      {6, 0, true, false, {"An Startmen&\xFC anheften", "Pin to Start Men&u"}},
      {6, 0, false, false, {"Unpin from Start Men&u", "Vom Startmen&\xFC l\xF6sen"}},
      {5, 1, true, false, {"Pin to Start menu"}},
      {5, 1, false, false, {"Unpin from Start Men&u"}},
      {5, 1, true, true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.major) + "." + std::to_string(c.minor) +
                 (c.pin ? " pin" : " unpin") + (c.taskbar ? " taskbar" : " start menu"));
    fake.system_info.version = {c.major, c.minor};
    EXPECT_EQ(GetPinVerbs(fake.Seams(), c.pin, c.taskbar), c.verbs);
  }
}

TEST_F(PinVerbsTest, CaptionsMatchWithoutRegardToCaseAndAmpersands) {
  const struct {
    const char* caption;
    bool pin, taskbar, is_verb;
  } cases[] = {
      {"Pin to Tas&kbar", true, true, true},
      {"pin to tas&kbar", true, true, true},
      {"Pin to Taskbar", true, true, true},
      {"&Pin to Taskbar", true, true, true},
      {"An Tas&kleiste anheften", true, true, true},
      {"Pin to Taskbar", false, true, false},
      {"Pin to Taskbar", true, false, false},
      {"Unpin from Start Menu", false, false, true},
      {"Pin to", true, true, false},
      {"", true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(IsPinVerb(fake.Seams(), c.caption, c.pin, c.taskbar), c.is_verb);
  }
}

// Covers the second comparison from the other side, where only the caption has the "&". An empty
// name stays no verb even when the list itself holds an empty text.
TEST_F(PinVerbsTest, AResourceTextWithoutAmpersandMatchesACaptionWithOne) {
  EXPECT_TRUE(MatchesPinVerb(fake.locale, "Pin to Tas&kbar", {"Pin to Taskbar"}));
  EXPECT_FALSE(MatchesPinVerb(fake.locale, "", {""}));
}

}  // namespace
}  // namespace qex
