/*
 * Exercises the component table both through its functions and by filling its lists directly,
 * which produces states such as an empty flag or a size entry that is no number. The tests follow
 * a component through definition, deletion and revival, then check totals, inherited hiding and
 * locking, and what clearing leaves behind.
 */
#include "setup/components/component_table.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"

namespace qex {
namespace {

using V = std::vector<std::string>;

class ComponentTableTest : public ::testing::Test {
 protected:
  platform::FakePlatform fake;
  RunContext ctx{fake.Seams()};
  // Refers into the context, so it must be declared after it.
  ComponentTable& table = ctx.Components;
};

TEST_F(ComponentTableTest, DefiningAppendsAndARedefinitionKeepsTheChoice) {
  ctx.Script.Components = {kPredefinedComponent, "0", "Main", "1200"};
  SeedComponentSizes(ctx);
  DefineComponentEntry(ctx, "Main", "Program", true);
  DefineComponentEntry(ctx, "Extras", "", false);
  EXPECT_EQ(table.Names, (V{"Main", "Extras"}));
  EXPECT_EQ(table.Selected, (V{"TRUE", "FALSE"}));
  // Main keeps its seeded 1200, while Extras, unknown to the script's sizes, gets a new pair with
  // "0".
  EXPECT_EQ(table.Sizes, (V{kPredefinedComponent, "0", "Main", "1200", "Extras", "0"}));

  // The user unchecks Main, the script deletes it, then defines it again.
  SetComponentSelectedByName(ctx, "MAIN", false);
  table.Deleted = {"main"};
  EXPECT_FALSE(IsComponentSelected(ctx, "Main"));
  DefineComponentEntry(ctx, "main", "Program files", true);
  EXPECT_EQ(table.Names, (V{"Main", "Extras"}));
  // Main was defined again with true, yet the user's "FALSE" stands. The name also keeps its first
  // spelling.
  EXPECT_EQ(table.Selected, (V{"FALSE", "FALSE"}));
  EXPECT_TRUE(table.Deleted.empty());
  EXPECT_EQ(GetComponentDescription(ctx, "Main"), "Program files");
  // Still three pairs: the revived component found its old size entry under the other case.
  EXPECT_EQ(table.Sizes.size(), 6u);

  // A flag that a direct load left empty is set by the definition.
  table.Selected[1] = "";
  DefineComponentEntry(ctx, "Extras", "", true);
  EXPECT_EQ(table.Selected[1], "TRUE");
}

TEST_F(ComponentTableTest, SelectionAndSizes) {
  table.Names = {"A", "B", "C", "D"};
  table.Selected = {"TRUE", "true", "FALSE", "TRUE"};
  table.Deleted = {"d"};
  // The later pair "B", "40" is never reached, because the search stops at the first "B".
  table.Sizes = {"A", "100", "B", "A", "C", "7", "D", "5", "B", "40"};
  // B's size is the entry after the first entry equal to "B"; "A" is no number.
  const struct {
    const char* name;
    bool selected;
    int64_t size;
  } cases[] = {{"a", true, 100}, {"B", true, 0}, {"C", false, 7}, {"D", false, 5}, {"E", false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsComponentSelected(ctx, c.name), c.selected);
    EXPECT_EQ(ComponentSize(ctx, c.name), c.size);
  }
  // A gives 100 and B gives 0; C is not selected and D is deleted, so their 7 and 5 do not count.
  EXPECT_EQ(TotalSelectedSize(ctx), 100);
  SumInstalledSize(ctx);
  EXPECT_EQ(table.InstalledSize, 100);
  EXPECT_EQ(TotalSelectedSize(ctx), 0);
  SetComponentSelectedByName(ctx, "A", false);
  // Nothing with a size is selected now, but the snapshot still holds 100.
  EXPECT_EQ(TotalSelectedSize(ctx), -100);
  ClearInstalledSize(ctx.Components);
  EXPECT_EQ(TotalSelectedSize(ctx), 0);
}

// Entries cover themselves and everything below them, but neither their parent nor a name that
// merely starts with the same letters. The accented names show that case is ignored beyond ASCII
// as well.
TEST_F(ComponentTableTest, HiddenAndLockedCountForEverySubComponent) {
  table.Hidden = {"Tools\\Debug"};
  table.Locked = {"\xC9lan"};  // a Windows-1252 capital E acute
  const struct {
    const char* name;
    bool hidden;
    bool locked;
  } cases[] = {{"Tools", false, false},
               {"tools\\debug", true, false},
               {"Tools\\Debug\\Symbols", true, false},
               {"Tools\\Debugger", false, false},
               {"\xE9lan\\Docs", false, true},
               {"\xE9lanX", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsComponentHidden(ctx, c.name), c.hidden);
    EXPECT_EQ(IsComponentChoiceLocked(ctx, c.name), c.locked);
  }
}

TEST_F(ComponentTableTest, ClearingKeepsTheSizes) {
  ctx.Script.Components = {kPredefinedComponent, "0"};
  SeedComponentSizes(ctx);
  DefineComponentEntry(ctx, "A", "a", true);
  // Set by hand, since defining a component does not fill this list.
  table.Hidden = {"A"};
  ClearComponents(ctx.Components);
  EXPECT_TRUE(table.Names.empty() && table.Selected.empty() && table.Descriptions.empty() &&
              table.Hidden.empty());
  // The pair added for A outlives the component itself.
  EXPECT_EQ(table.Sizes, (V{kPredefinedComponent, "0", "A", "0"}));
  // With its name gone, A counts as undefined and has no description.
  EXPECT_EQ(GetComponentDescription(ctx, "A"), "");
}

}  // namespace
}  // namespace qex
