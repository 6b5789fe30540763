/*
 * Checks the feature tree, the check list and the install-state menu against a component table
 * held in the fixture's context. The first tests call the functions directly and compare short
 * texts: Render for a tree, Flags for the table's selection. The last one loads a whole page and
 * drives it through form events, with a fake file system and display standing in for the machine
 * and the user. Expected node data and flag positions follow from the order in which components
 * are defined.
 */
#include "setup/dialogs/controls/trees/feature_tree.h"

#include "setup/components/component_table.h"
#include "setup/dialogs/controls/control_binding.h"
#include "setup/dialogs/runtime/testing/dialog_runtime_fixture.h"

namespace qex {
namespace {

using V = std::vector<std::string>;

// A tree as text: each node "text:image:data", children in brackets.
std::string Render(const std::vector<TreeNodeItem>& nodes) {
  // A node made only for a path part shows as "Tools:-1:0", the image and data it has when
  // FillComponentTree sets neither.
  std::string text;
  for (const TreeNodeItem& node : nodes) {
    if (!text.empty()) text += ' ';
    text += node.Text + ":" + std::to_string(node.ImageIndex) + ":" + std::to_string(node.Data);
    if (!node.Children.empty()) text += "[" + Render(node.Children) + "]";
  }
  return text;
}

class FeatureTreeTest : public DialogRuntimeTest {
 protected:
  // `selected` needs an entry for each name, as both are read with the same index.
  void Define(const V& names, const V& selected) {
    for (size_t i = 0; i < names.size(); ++i) {
      DefineComponentEntry(ctx, names[i], names[i] + " text", selected[i] == "TRUE");
    }
  }
  // One digit per component in table order, so "10" means the first is selected and the second is
  // not.
  std::string Flags() {
    std::string flags;
    for (const std::string& flag : ctx.Components.Selected) flags += flag == "TRUE" ? '1' : '0';
    return flags;
  }
};

TEST_F(FeatureTreeTest, TreeShowsTheVisibleComponentsByPath) {
  // The expected data is the table index + 1: App is at index 1 and shows 2, Help\Other is at
  // index 8 and shows 9. The predefined, deleted and hidden components use up indices without
  // getting a node.
  Define({kPredefinedComponent, "App", "App\\Help", "app\\help\\de", "Tools\\Debug", "Gone",
          "Secret", "Secret\\Inner", "Help\\Other"},
         {"TRUE", "TRUE", "FALSE", "TRUE", "TRUE", "TRUE", "TRUE", "TRUE", "FALSE"});
  // Deleted and Hidden are spelled in another case than the components, so the test also covers
  // matching without regard to case. Secret\Inner has to vanish with its hidden parent.
  ctx.Components.Deleted = {"gone"};
  ctx.Components.Hidden = {"SECRET"};
  // A top-level "Help" is its own node, not the "Help" under App.
  EXPECT_EQ(Render(FillComponentTree(ctx)),
            "App:1:2[Help:0:3[de:1:4]] Tools:-1:0[Debug:1:5] Help:-1:0[Other:0:9]");
  ctx.Components.Selected[1] = "true";  // only exactly "TRUE" shows as selected
  EXPECT_EQ(FillComponentTree(ctx)[0].ImageIndex, 0);
}

TEST_F(FeatureTreeTest, CheckListShowsTheTopLevelComponents) {
  Define({kPredefinedComponent, "App", "App\\Help", "Gone", "Secret", "Extras"},
         {"TRUE", "TRUE", "TRUE", "TRUE", "TRUE", "FALSE"});
  ctx.Components.Deleted = {"Gone"};
  ctx.Components.Hidden = {"Secret", "App\\Help"};
  const ComponentListItems list = FillComponentCheckList(ctx);
  EXPECT_EQ(list.Items, (V{"App", "Extras"}));
  EXPECT_EQ(list.Checked, (std::vector<bool>{true, false}));
}

TEST_F(FeatureTreeTest, CheckMarksReachOnlyTheItemAndItsSubComponents) {
  // Toolsmith shares the first five letters of Tools but is no part of it, and TOOLS\Locked
  // differs in case yet belongs to it.
  Define({"Tools", "Tools\\Debug", "Tools\\Debug\\Symbols", "Toolsmith", "TOOLS\\Locked", "Docs"},
         {"FALSE", "FALSE", "FALSE", "FALSE", "FALSE", "TRUE"});
  ctx.Components.Locked = {"Tools\\Locked", "Docs"};
  std::vector<bool> checked = {true, false};
  ApplyComponentCheckList(ctx, {"tools", "Docs"}, checked);
  // Tools, Debug and Symbols are switched on; Toolsmith is not reached, and the locked pair keeps
  // its flags: TOOLS\Locked off, Docs on.
  EXPECT_EQ(Flags(), "111001");
  // The locked item shows its real state; Tools shows the state of its last component.
  EXPECT_EQ(checked, (std::vector<bool>{false, true}));

  // A sub-component item changes only below it and keeps its own mark.
  checked = {false};
  ApplyComponentCheckList(ctx, {"Tools\\Debug"}, checked);
  // Debug and Symbols are cleared again, while Tools above them stays selected.
  EXPECT_EQ(Flags(), "100001");
  EXPECT_EQ(checked, std::vector<bool>{false});
}

TEST_F(FeatureTreeTest, InstallStateMenuActions) {
  // Root (0) with A (1, children A1 2, A2 3 locked) and B (4).
  const V names = {"Root", "Root\\A", "Root\\A\\A1", "Root\\A\\A2", "Root\\B"};
  const struct {
    const char* label;
    std::vector<size_t> path;
    FeatureMenuAction action;
    const char* before;
    const char* after;
  } cases[] = {
      {"entire feature on a child",
       {0, 0},
       FeatureMenuAction::kInstallComponentWithSubComponents,
       "00000",
       "11100"},
      {"only the node", {0, 0}, FeatureMenuAction::kInstallComponentOnly, "00000", "11000"},
      {"entire feature unavailable",
       {0},
       FeatureMenuAction::kDoNotInstallComponentOrSubComponents,
       "11111",
       "00010"},
      {"only the node off",
       {0, 0},
       FeatureMenuAction::kDoNotInstallComponentOnly,
       "11111",
       "10111"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Starts each case with an empty table, so indices begin at 0 again and the flags and locks of
    // the case before are gone.
    ctx.Components = {};
    V flags;
    for (char flag : std::string(c.before)) flags.push_back(flag == '1' ? "TRUE" : "FALSE");
    Define(names, flags);
    ctx.Components.Locked = {"Root\\A\\A2"};
    std::vector<TreeNodeItem> tree = FillComponentTree(ctx);
    ApplyFeatureMenuAction(ctx, tree, c.path, c.action);
    EXPECT_EQ(Flags(), c.after);
    // The images follow the table.
    EXPECT_EQ(Render(tree), Render(FillComponentTree(ctx)));
  }
}

TEST_F(FeatureTreeTest, MenuCaptionsFollowTheRunLanguage) {
  std::vector<std::string> block(MessageTable::kBlockLines);
  for (int line = 1; line <= MessageTable::kBlockLines; ++line) {
    // Message numbers start at 1 and block indices at 0. The block is filled with the current
    // texts first, so that the one line replaced below is the only difference.
    block[line - 1] = ctx.Messages.Text(static_cast<Msg>(line));
  }
  // Index 112 is message 113, the caption of the first entry.
  block[112] = "Wird auf der lokalen Festplatte &installiert";
  ctx.Messages.ApplyBlock(block);
  const std::vector<FeatureMenuEntry> entries = FeatureMenuEntries(ctx);
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].Caption, "Wird auf der lokalen Festplatte &installiert");
  EXPECT_EQ(entries[1].Caption, "&Entire feature will be installed on local hard drive");
  EXPECT_EQ(entries[2].Action, FeatureMenuAction::kNone);
  EXPECT_EQ(entries[3].Caption, "Entire feature will be &unavailable");
  EXPECT_EQ(entries[3].Action, FeatureMenuAction::kDoNotInstallComponentOrSubComponents);
}

// The first two controls show the table itself, the labels with Tags 2 to 6 the feature
// information. Tag 7 stands for none of it, so that label must keep its own caption.
constexpr char kFeaturesPage[] = R"(object Features: TPoolTemplate
  object Tree: TTreeView
    Tag = 1
  end
  object List: TCheckListBox
    Tag = 1
  end
  object Description: TStaticText
    Tag = 2
  end
  object Size: TStaticText
    Tag = 3
  end
  object Required: TStaticText
    Tag = 4
  end
  object Available: TStaticText
    Tag = 5
  end
  object Remaining: TStaticText
    Tag = 6
  end
  object Other: TStaticText
    Tag = 7
    Caption = 'kept'
  end
end)";

TEST_F(FeatureTreeTest, APageShowsAndChangesTheComponents) {
  // Names and sizes in bytes alternate: Program takes 2,048 KB, its Help 1,024 KB and Extras half
  // a KB.
  ctx.Components.Sizes = {"Program", "2097152", "Program\\Help", "1048576", "Extras", "512"};
  DefineComponentEntry(ctx, "Program", "The program$NEWLINE$itself", true);
  DefineComponentEntry(ctx, "Program\\Help", "Manuals", false);
  DefineComponentEntry(ctx, "Extras", "", false);
  Set("TARGETDIR", "D:\\App\\");
  // 10 << 20 bytes are 10,240 KB of free space on the target drive.
  fake.file_system.free_bytes["D:"] = 10 << 20;
  TPoolTemplate& form = Load("0", kFeaturesPage);
  runtime.PrepareDialog("0");
  TDialogComponent& tree = Control(form, "Tree");
  TDialogComponent& list = Control(form, "List");
  const auto caption = [&](const char* name) {
    return TextProperty(Control(form, name), "Caption");
  };

  // Help has image 0 although the table has it selected by now: the nodes are a copy, and a check
  // made through the list does not repaint them.
  EXPECT_EQ(Render(form.State(tree).Nodes), "Program:1:1[Help:0:2] Extras:0:3");
  EXPECT_EQ(list.StringsProperty("Items"), (V{"Program", "Extras"}));
  EXPECT_EQ(form.SelectedFeature, "Program");
  EXPECT_EQ(caption("Description"), "The program\r\nitself");
  EXPECT_EQ(caption("Size"), "2,048 KB");
  // The component list wrote its check of Program to Program's sub-feature too.
  EXPECT_TRUE(IsComponentSelected(ctx, "Program\\Help"));
  // Program and Help together, 2,048 + 1,024 KB; the space remaining is then 10,240 - 3,072 =
  // 7,168 KB.
  EXPECT_EQ(caption("Required"), "3,072 KB");
  EXPECT_EQ(caption("Available"), "10,240 KB");
  EXPECT_EQ(caption("Remaining"), "7,168 KB");
  EXPECT_EQ(caption("Other"), "kept");

  // The user checks Extras in the list.
  form.State(list).Checked = {true, true};
  form.ClickCheck(list);
  EXPECT_TRUE(IsComponentSelected(ctx, "Extras"));

  // A click on Help's icon opens the menu at the cursor; the user makes it unavailable.
  form.State(tree).SelectedNode = {0, 0};
  form.Change(tree);
  EXPECT_EQ(form.SelectedFeature, "Program\\Help");
  display.feature_menu_answer = FeatureMenuAction::kDoNotInstallComponentOrSubComponents;
  // A release of the mouse beside the icon must not open the menu, so the record of menus stays
  // empty.
  form.CurrentEvent().OnIcon = false;
  form.MouseUp(tree);
  EXPECT_TRUE(display.feature_menus.empty());
  form.CurrentEvent().OnIcon = true;
  form.MouseUp(tree);
  EXPECT_EQ(display.feature_menus, V{"Tree at cursor"});
  EXPECT_FALSE(IsComponentSelected(ctx, "Program\\Help"));
  EXPECT_EQ(form.State(tree).Nodes[0].Children[0].ImageIndex, 0);
  // The 1,024 KB of Help are gone. Extras is selected by now, but its 512 bytes do not show in
  // whole KB.
  EXPECT_EQ(caption("Required"), "2,048 KB");

  // The context-menu key opens it at the node; a locked choice opens nothing.
  display.feature_menu_answer = FeatureMenuAction::kInstallComponentOnly;
  form.KeyUp(tree, kContextMenuKey);
  EXPECT_EQ(display.feature_menus, (V{"Tree at cursor", "Tree at node"}));
  EXPECT_TRUE(IsComponentSelected(ctx, "Program\\Help"));
  // The lock names Program while Help is the selected node, so a parent's lock has to hold for its
  // sub-features. Neither the key nor the click adds a third menu.
  ctx.Components.Locked = {"Program"};
  form.KeyUp(tree, kContextMenuKey);
  form.MouseUp(tree);
  EXPECT_EQ(display.feature_menus.size(), 2u);
}

}  // namespace
}  // namespace qex
