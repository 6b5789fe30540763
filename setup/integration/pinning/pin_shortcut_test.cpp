/*
 * Exercises PinShortcut against a fake platform whose Windows version, files and shell verbs the
 * tests set, and GetQuickLaunchFolder against a fake registry. The checks read what is left
 * behind: the verbs the shell ran, the files and folders, the progress reports and the debug log.
 * The fake shell makes no pinned copies of its own, so the tests about those copies write them
 * first.
 */
#include "setup/integration/pinning/pin_shortcut.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "setup/integration/pinning/testing/pinning_fixture.h"

namespace qex {
namespace {

using namespace pinning_testing;

class PinShortcutTest : public PinningTest {
 protected:
  // The files but the debug log.
  std::map<std::string, std::string> Files() {
    // The log can grow with a call, which would make a comparison of the files before and after
    // fail even where no other file was touched.
    std::map<std::string, std::string> files = fake.file_system.files;
    files.erase(kLogFile);
    return files;
  }
};

// Targets that are not named stay false, by the defaults in PinTargets.
constexpr PinTargets kTaskbarOnly{.taskbar = true};
constexpr PinTargets kStartMenuOnly{.start_menu = true};
constexpr PinTargets kAppShortcutsOnly{.app_shortcuts = true};
constexpr PinTargets kAllTargets{.taskbar = true, .start_menu = true, .app_shortcuts = true};

TEST_F(PinShortcutTest, EachTargetNeedsItsWindowsVersion) {
  const std::string link = AddShortcut("Demo.lnk");
  fake.file_system.folders.insert(kAppShortcuts);
  const std::string copy = std::string(kAppShortcuts) + "\\Demo\\Demo.lnk";
  // The versions sit just below and at each limit. 4.10 guards against comparing the minor number
  // alone, since 10 is above 1, and 10.0 against asking for a high minor number as well.
  const struct {
    int major, minor;
    PinTargets targets;
    std::vector<std::string> invoked;
    bool copied;
  } cases[] = {
      {6, 0, kTaskbarOnly, {}, false},
      {6, 1, kTaskbarOnly, {link + ": " + kPinTaskbar}, false},
      {5, 0, kStartMenuOnly, {}, false},
      {4, 10, kStartMenuOnly, {}, false},
      {5, 1, kStartMenuOnly, {link + ": " + kPinStart}, false},
      {6, 1, kAppShortcutsOnly, {}, false},
      {6, 2, kAppShortcutsOnly, {}, true},
      {6, 0, kAllTargets, {link + ": " + kPinStart}, false},
      {10, 0, kAllTargets, {link + ": " + kPinTaskbar, link + ": " + kPinStart}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.major) + "." + std::to_string(c.minor));
    fake.system_info.version = {c.major, c.minor};
    shell.invoked.clear();
    // A copy left by an earlier case would pass for one made now.
    fake.file_system.files.erase(copy);
    PinShortcut(ctx, link, "", c.targets, true, nullptr);
    EXPECT_EQ(shell.invoked, c.invoked);
    EXPECT_EQ(fake.file_system.files.contains(copy), c.copied);
  }
}

TEST_F(PinShortcutTest, TheApplicationShortcutsCopyIsMadeAndTakenAway) {
  fake.system_info.version = {6, 2};
  const std::string link = AddShortcut("Demo Tool.lnk");
  fake.file_system.folders.insert(kAppShortcuts);
  const std::string folder = std::string(kAppShortcuts) + "\\Demo Tool";
  PinShortcut(ctx, link, "", kAppShortcutsOnly, true, nullptr);
  // The map's [] gives empty text for a missing file, so a copy that was not made shows up here as
  // a difference.
  EXPECT_EQ(fake.file_system.files[folder + "\\Demo Tool.lnk"], "link Demo Tool.lnk");
  PinShortcut(ctx, link, "", kAppShortcutsOnly, false, nullptr);
  EXPECT_FALSE(fake.file_system.files.contains(folder + "\\Demo Tool.lnk"));
  EXPECT_FALSE(fake.file_system.folders.contains(folder));
  EXPECT_TRUE(fake.file_system.files.contains(link));
}

TEST_F(PinShortcutTest, WithoutPinVerbsTheAlternativeIsPinnedUnderTheShortcutsName) {
  // These verbs hold no pin caption, so the taskbar target stays open and the alternative gets its
  // turn. The alternative is added without a verb list, and the fixture then gives it the pin
  // verbs.
  const std::string link = AddShortcut("Demo.lnk", {"&Open", "P&roperties"});
  const std::string alternative = AddShortcut("Demo (alternative).lnk");
  fake.file_system.folders.insert(
      std::string(kPinnedTaskbar).substr(0, strlen(kPinnedTaskbar) - 1));
  // The copy the shell made when it pinned the alternative.
  fake.file_system.WriteFile(std::string(kPinnedTaskbar) + "Demo (alternative).lnk", "pinned");
  PinShortcut(ctx, link, alternative, kTaskbarOnly, true, nullptr);
  EXPECT_EQ(shell.invoked, std::vector<std::string>{alternative + ": " + kPinTaskbar});
  EXPECT_EQ(fake.file_system.files[std::string(kPinnedTaskbar) + "Demo.lnk"], "pinned");
  EXPECT_FALSE(
      fake.file_system.files.contains(std::string(kPinnedTaskbar) + "Demo (alternative).lnk"));

  // Unpinning renames the copy back before the alternative is unpinned.
  shell.invoked.clear();
  PinShortcut(ctx, link, alternative, kTaskbarOnly, false, nullptr);
  EXPECT_EQ(shell.invoked, std::vector<std::string>{alternative + ": " + kUnpinTaskbar});
  EXPECT_EQ(fake.file_system.files[std::string(kPinnedTaskbar) + "Demo (alternative).lnk"],
            "pinned");
}

TEST_F(PinShortcutTest, NothingHappensToAShortcutThatIsNotThere) {
  const std::string missing = std::string(kLinks) + "\\Missing.lnk";
  // The missing file gets a pin verb, so that only the check for the files can keep the shell from
  // running it.
  shell.verbs[missing] = {kPinTaskbar};
  const auto before = Files();
  PinShortcut(ctx, missing, "", kAllTargets, true, nullptr);
  // Here an alternative is named but missing too, which takes the other half of that check.
  PinShortcut(ctx, missing, std::string(kLinks) + "\\Also missing.lnk", kAllTargets, true, nullptr);
  EXPECT_TRUE(shell.invoked.empty());
  EXPECT_EQ(Files(), before);
}

// A shortcut outside this setup's folders is pinned as asked, but no file is moved or copied
// outside the pinned folders and the application-shortcuts folder, whatever its name.
TEST_F(PinShortcutTest, PinnedCopiesStayInTheirFolders) {
  fake.system_info.version = {6, 2};
  fake.file_system.folders.insert(kAppShortcuts);
  // Each pair holds one name that cannot serve for a pinned copy: in two of them a path goes on
  // behind forward slashes, and in the third nothing stands before ".lnk".
  const struct {
    const char* shortcut;
    const char* alternative;
  } cases[] = {
      {"C:\\Elsewhere\\../../Windows/win.lnk", "C:\\Elsewhere\\Alt.lnk"},
      {"C:\\Elsewhere\\Tool.lnk", "C:\\Elsewhere\\../../Windows/win.lnk"},
      {"C:\\Elsewhere\\Tool.lnk", "C:\\Elsewhere\\..\\.lnk"},
  };
  // Copies under the plain names are there from the start, so a rename that took only the last
  // part of a path would hit one of them and show up in the comparison.
  for (const char* name : {"win.lnk", "Alt.lnk", "Tool.lnk"}) {
    fake.file_system.WriteFile(std::string(kPinnedTaskbar) + name, std::string("pinned ") + name);
  }
  const PinTargets targets{.taskbar = true, .app_shortcuts = true};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.shortcut) + " / " + c.alternative);
    // Only the alternative has verbs, so each call goes on from the shortcut to the alternative
    // and reaches the renaming step.
    shell.verbs = {{c.alternative, {kPinTaskbar, kUnpinTaskbar}}};
    shell.invoked.clear();
    // Taken before the two link files are written; they are erased again before the comparison.
    // The application-shortcuts copy of Tool.lnk is made by the first call and removed by the
    // second.
    const auto before = Files();
    fake.file_system.WriteFile(c.shortcut, "link");
    fake.file_system.WriteFile(c.alternative, "alternative");
    PinShortcut(ctx, c.shortcut, c.alternative, targets, true, nullptr);
    PinShortcut(ctx, c.shortcut, c.alternative, targets, false, nullptr);
    fake.file_system.files.erase(c.shortcut);
    fake.file_system.files.erase(c.alternative);
    EXPECT_EQ(shell.invoked,
              (std::vector<std::string>{std::string(c.alternative) + ": " + kPinTaskbar,
                                        std::string(c.alternative) + ": " + kUnpinTaskbar}));
    EXPECT_EQ(Files(), before);
    EXPECT_NE(Log().find("is no file name"), std::string::npos);
  }
}

TEST_F(PinShortcutTest, WhatTheShellCannotDoIsLoggedWithShortcutAndStep) {
  const std::string link = std::string(kLinks) + "\\Demo.lnk";
  fake.file_system.WriteFile(link, "link");
  const struct {
    const char* name;
    bool has_item;
    std::vector<std::string> verbs;
    bool pin;
    const char* logged;
  } cases[] = {
      {"no shell item",
       false,
       {},
       true,
       "the shell shows no verbs for C:\\Users\\u\\Start Menu\\Demo\\Demo.lnk (pin to the "
       "taskbar)"},
      {"no verbs",
       true,
       {},
       true,
       "the shell shows no verbs for C:\\Users\\u\\Start Menu\\Demo\\Demo.lnk (pin to the "
       "taskbar)"},
      {"no pin verb",
       true,
       {"&Open"},
       true,
       "the shell offers no verb to pin to the taskbar for C:\\Users\\u\\Start "
       "Menu\\Demo\\Demo.lnk"},
      {"no unpin verb",
       true,
       {"&Open", kPinTaskbar},
       false,
       "the shell offers no verb to unpin from the taskbar for C:\\Users\\u\\Start "
       "Menu\\Demo\\Demo.lnk"},
      {"a verb that fails",
       true,
       {"Refused"},
       true,
       "the shell could not run \"Refused\" (pin to the taskbar) for C:\\Users\\u\\Start "
       "Menu\\Demo\\Demo.lnk"},
  };
  // 5386 is the text GetPinVerbs reads for pinning to the taskbar, so "Refused" becomes a caption
  // that matches, while refused_verbs makes the fake fail to run it.
  shell.strings[{std::string(kSystem) + "\\en-US\\shell32.dll.mui", 5386}] = "Refused";
  shell.refused_verbs = {"Refused"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    shell.verbs.clear();
    // Without an entry the fake has no item for the link; with an empty list it has an item
    // without verbs. Both lead to the same log line.
    if (c.has_item) shell.verbs[link] = c.verbs;
    PinShortcut(ctx, link, "", kTaskbarOnly, c.pin, nullptr);
    EXPECT_NE(Log().find(std::string("Pinning: ") + c.logged), std::string::npos) << Log();
  }
}

TEST_F(PinShortcutTest, EachVerbLookedAtIsReported) {
  const std::string link =
      AddShortcut("Demo.lnk", {"&Open", kPinStart, kPinTaskbar, "P&roperties"});
  std::vector<std::tuple<std::string, int64_t, int64_t, int64_t>> reports;
  PinShortcut(ctx, link, "", {.taskbar = true, .start_menu = true}, true,
              [&](const std::string& text, int64_t position, int64_t minimum, int64_t maximum) {
                reports.emplace_back(text, position, minimum, maximum);
              });
  // Four verbs give the range 0 to 4. The Start menu is done at 2 and the taskbar at 3, so the
  // fourth verb is not looked at.
  const std::vector<std::tuple<std::string, int64_t, int64_t, int64_t>> expected = {
      {"&Open", 1, 0, 4}, {kPinStart, 2, 0, 4}, {kPinTaskbar, 3, 0, 4}};
  EXPECT_EQ(reports, expected);
}

TEST(QuickLaunchFolderTest, IsTheUsersApplicationDataFolderOrNothing) {
  platform::FakePlatform fake;
  RunContext ctx{fake.Seams()};
  // The registry has no value yet, so the result is empty rather than a path without its first
  // part.
  EXPECT_EQ(GetQuickLaunchFolder(fake.registry, 0), "");
  fake.registry.PutString(platform::RootKey::kCurrentUser,
                          "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                          "AppData", "C:\\Users\\u\\AppData\\Roaming");
  EXPECT_EQ(GetQuickLaunchFolder(fake.registry, 0), kQuickLaunch);
}

}  // namespace
}  // namespace qex
