/*
 * Runs the list code against a fake shell, which records each verb it is asked to run as
 * "<shortcut>: <verb>". The splitting is tested alone, without a platform; the merge and the
 * property settings go through the fixture's context and are judged by those records.
 */
#include "setup/integration/pinning/pin_lists.h"

#include <gtest/gtest.h>

#include "setup/integration/pinning/testing/pinning_fixture.h"

namespace qex {
namespace {

using namespace pinning_testing;

// Two shortcuts that exist in the fake file system, so that ApplyPinLists gets as far as the
// shell's verbs.
class PinListsTest : public PinningTest {
 protected:
  PinListsTest() {
    a = AddShortcut("A.lnk");
    b = AddShortcut("B.lnk");
  }
  std::string a, b;
};

TEST(PinEntryTest, FieldsEndAtTheFirstBar) {
  // Covers entries with no bar up to three bars; an empty line gives three empty fields and no
  // error.
  const struct {
    const char* line;
    PinEntry entry;
  } cases[] = {
      {"C:\\a.lnk|7X|C:\\b.lnk", {"C:\\a.lnk", "7X", "C:\\b.lnk"}},
      {"C:\\a.lnk|7|", {"C:\\a.lnk", "7", ""}},
      {"C:\\a.lnk|8", {"C:\\a.lnk", "8", ""}},
      {"C:\\a.lnk", {"C:\\a.lnk", "", ""}},
      {"C:\\a.lnk|X|C:\\b.lnk|extra", {"C:\\a.lnk", "X", "C:\\b.lnk"}},
      {"", {"", "", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const PinEntry entry = SplitPinEntry(c.line);
    EXPECT_EQ(entry.shortcut, c.entry.shortcut);
    EXPECT_EQ(entry.flags, c.entry.flags);
    EXPECT_EQ(entry.alternative, c.entry.alternative);
  }
}

// What both lists hold stays, what only this run's list holds is pinned, what only the earlier
// list holds is unpinned; without Apply the earlier list is unpinned whole.
TEST_F(PinListsTest, TheListsAreMergedPerShortcutAndFlag) {
  // Differs from `a` in case alone, so a match has to come from SameShortcut.
  const std::string lower_a = ctx.seams.locale->ChangeCase(a, false);
  const struct {
    const char* name;
    bool apply;
    std::vector<std::string> unpin, pin, invoked;
  } cases[] = {
      {"earlier 7X, now 7: only the Start-menu pin goes",
       true,
       {a + "|7X|"},
       {a + "|7|"},
       {a + ": " + kUnpinStart}},
      {"new pins", true, {}, {a + "|7X|"}, {a + ": " + kPinTaskbar, a + ": " + kPinStart}},
      {"the same pins", true, {a + "|X7|"}, {a + "|7X|"}, {}},
      {"paths compared without case", true, {lower_a + "|7|"}, {a + "|7|"}, {}},
      {"another shortcut's pins do not count",
       true,
       {b + "|X|"},
       {a + "|X|"},
       {a + ": " + kPinStart, b + ": " + kUnpinStart}},
      {"entries without flags", true, {b + "||", b}, {a, a + "||"}, {}},
      {"no apply unpins the earlier list",
       false,
       {a + "|7|", b + "|X|", b},
       {a + "|7|"},
       {a + ": " + kUnpinTaskbar, b + ": " + kUnpinStart}},
      {"the application-shortcuts flag alone asks the shell nothing", true, {}, {a + "|8|"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The record would carry over from the case before. It is compared whole, order included: pins
    // come before unpins, and within one shortcut the order is that of the shell's verbs.
    shell.invoked.clear();
    ApplyPinLists(ctx, c.apply, c.unpin, c.pin, nullptr);
    EXPECT_EQ(shell.invoked, c.invoked);
  }
}

TEST_F(PinListsTest, ShortcutListsSetIdsAndExclusionsBeforeThePins) {
  // The missing shortcut is named in both lists, yet the counts below stay at two texts and one
  // flag: nothing is recorded for it.
  ctx.Shortcuts.AppIds = {a, "Brannic.Demo", b, "Brannic.Tool", "C:\\missing.lnk", "Brannic.None"};
  ctx.Shortcuts.NewInstallExclusions = {b, "C:\\missing.lnk"};
  ApplyShortcutLists(ctx, true, {}, {a + "|7|"}, nullptr);
  using platform::LinkProperty;
  EXPECT_EQ(shell.LinkText(a, LinkProperty::kAppUserModelId), "Brannic.Demo");
  EXPECT_EQ(shell.LinkText(b, LinkProperty::kAppUserModelId), "Brannic.Tool");
  EXPECT_EQ(shell.LinkFlag(b, LinkProperty::kExcludeFromShowInNewInstall), true);
  EXPECT_EQ(shell.LinkFlag(a, LinkProperty::kExcludeFromShowInNewInstall), std::nullopt);
  EXPECT_EQ(shell.texts.size(), 2u);
  EXPECT_EQ(shell.flags.size(), 1u);
  EXPECT_EQ(shell.invoked, std::vector<std::string>{a + ": " + kPinTaskbar});
}

}  // namespace
}  // namespace qex
