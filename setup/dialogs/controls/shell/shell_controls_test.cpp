#include "setup/dialogs/controls/shell/shell_controls.h"

#include <functional>

#include "setup/dialogs/controls/shell/shell_navigation.h"
#include "setup/dialogs/controls/testing/browsing_fixture.h"

namespace qex {
namespace {

constexpr char kShellPage[] = R"(object Browse: TPoolTemplate
  object Tree: TPTShellTree
    Hint = 'PLACE'
    Tag = 100
  end
  object List: TPTShellList
    Hint = 'PLACE'
    Tag = 100
  end
  object Combo: TPTShellCombo
    Hint = 'PLACE'
    Tag = 100
  end
  object Picker: TPTShellTree
    Tag = 1
  end
  object Target: TEdit
    Hint = 'TARGETDIR'
    Tag = 2
  end
end)";

using ShellTest = BrowsingTest;

TEST_F(ShellTest, TheNamespaceIsWalkedFromTheDesktop) {
  platform::ShellNamespace& shell = fake.shell_namespace;
  EXPECT_EQ(ShellChain(shell, "c:\\data\\docs\\"),
            (std::vector<std::string>{"", kComputer, "C:\\", "C:\\Data", "c:\\data\\docs\\"}));
  EXPECT_EQ(ShellChain(shell, ""), std::vector<std::string>{""});
  EXPECT_EQ(ShellChain(shell, "Q:\\Nowhere"), std::vector<std::string>{""});

  std::vector<std::string> lines;
  for (const ShellComboEntry& entry : ShellComboEntries(shell, "C:\\Data\\Docs")) {
    lines.push_back(std::string(entry.Level, ' ') + entry.Item.display_name);
  }
  // The desktop's folders, the drives under the computer, the way down to the folder shown.
  EXPECT_EQ(lines, (std::vector<std::string>{"Desktop", " Computer", "  System (C:)", "   Data",
                                             "    Docs", "  Backup (D:)", " Documents"}));
  lines.clear();
  for (const ShellComboEntry& entry : ShellComboEntries(shell, "")) {
    lines.push_back(std::string(entry.Level, ' ') + entry.Item.display_name);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"Desktop", " Computer", "  System (C:)",
                                             "  Backup (D:)", " Documents"}));
}

// Each user action, one after the other: the variable the handlers then hold and the folder the
// other shell controls (Tag 100 on the same variable) show.
TEST_F(ShellTest, ChoicesStoreTheHandlersValuesAndTheOthersFollow) {
  Set("PLACE", "C:\\Data");
  TPoolTemplate& form = Load("0", kShellPage);
  runtime.PrepareDialog("0");
  form.FormShow();
  TDialogComponent& tree = Control(form, "Tree");
  TDialogComponent& list = Control(form, "List");
  TDialogComponent& combo = Control(form, "Combo");
  EXPECT_EQ(form.State(list).Location, "C:\\Data");
  // Tag 1 starts at the existing part of the target.
  EXPECT_EQ(form.State(Control(form, "Picker")).Location, "C:\\Data\\");

  const struct {
    const char* action;
    std::function<void()> act;
    const char* place;
    const char* shown;
  } kSteps[] = {
      {"a folder selected in the tree",
       [&] { ChooseShellFolder(form, tree, ShellItemOf("C:\\Data\\Docs")); }, "C:\\Data\\Docs",
       "C:\\Data\\Docs"},
      {"a file selected in the list",
       [&] { SelectShellItem(form, list, ShellItemOf("C:\\Data\\Docs\\A.txt")); },
       "C:\\Data\\Docs\\A.txt", "C:\\Data\\Docs"},
      {"a folder selected in the list but not opened",
       [&] { SelectShellItem(form, list, ShellItemOf("C:\\Data\\Docs\\Old")); },
       "C:\\Data\\Docs\\A.txt", "C:\\Data\\Docs"},
      {"a folder opened in the list",
       [&] { ChooseShellFolder(form, list, ShellItemOf("C:\\Data\\Docs\\Old")); },
       "C:\\Data\\Docs\\Old", "C:\\Data\\Docs\\Old"},
      {"a drive chosen in the combo", [&] { ChooseShellFolder(form, combo, ShellItemOf("D:\\")); },
       "D:\\", "D:\\"},
      // The computer has no path: the combo stores an empty one, the list's folder change
      // nothing.
      {"the computer opened in the list",
       [&] { ChooseShellFolder(form, list, ShellItemOf(kComputer)); }, "D:\\", "D:\\"},
      {"the computer chosen in the combo",
       [&] { ChooseShellFolder(form, combo, ShellItemOf(kComputer)); }, "", "D:\\"},
  };
  for (const auto& step : kSteps) {
    SCOPED_TRACE(step.action);
    step.act();
    EXPECT_EQ(Var("PLACE"), step.place);
    EXPECT_EQ(form.State(tree).Location, step.shown);
  }
  EXPECT_EQ(ShownShellFolder(form.State(list)), kComputer);
  EXPECT_EQ(ShownShellFolder(form.State(combo)), kComputer);

  // Tag 1 fills the folder edits with the part of the target that does not exist yet.
  ChooseShellFolder(form, Control(form, "Picker"), ShellItemOf("D:\\"));
  EXPECT_EQ(Var("TARGETDIR"), "D:\\New App");
}

}  // namespace
}  // namespace qex
