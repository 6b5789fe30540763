// The feature tree and the component list of a wizard page with real windows: the component
// table shown with the feature images, a check mark and the install-state menu chosen by
// scripted input, and the page saved as wizard_screenshots/features.bmp beside the test.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include "platform/fake/fake_platform.h"
#include "platform/win32/testing/fake_ui_with_win32_messages.h"
#include "setup/components/component_table.h"
#include "setup/dialogs/forms/testing/dialog_test_support.h"
#include "setup/dialogs/host/win32/win32_dialog_display.h"
#include "setup/dialogs/host/win32/win32_dialog_window.h"
#include "setup/dialogs/host/win32/window_screenshot.h"
#include "setup/dialogs/runtime/dialog_runtime.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

constexpr char kFeaturesPage[] = R"(object Features: TPoolTemplate
  BorderStyle = bsDialog
  Caption = 'Features'
  ClientWidth = 420
  ClientHeight = 240
  object Tree: TTreeView
    Left = 8
    Top = 8
    Width = 200
    Height = 150
    Tag = 1
  end
  object List: TCheckListBox
    Left = 216
    Top = 8
    Width = 196
    Height = 80
    Tag = 1
  end
  object Description: TStaticText
    Left = 216
    Top = 100
    Width = 196
    Height = 20
    Tag = 2
  end
  object Required: TStaticText
    Left = 216
    Top = 130
    Width = 196
    Height = 20
    Tag = 4
  end
end)";

// Picks the third entry of the install-state menu ("Entire feature will be unavailable", after
// the separator) once the menu is open.
void CALLBACK PickThirdEntry(HWND, UINT, UINT_PTR id, DWORD) {
  HWND menu = FindWindowA("#32768", nullptr);
  if (menu == nullptr || !IsWindowVisible(menu)) return;
  KillTimer(nullptr, id);
  for (WPARAM key : {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}) {
    PostMessageA(menu, WM_KEYDOWN, key, 0);
    PostMessageA(menu, WM_KEYUP, key, 0);
  }
}

class Win32FeatureTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake.file_system.folders.insert("C:");
    fake.file_system.folders.insert("C:\\support");
    fake.file_system.files["C:\\support\\features.wzd"] = DialogFile(kFeaturesPage);
    fake.file_system.files["C:\\support\\features.wzd.qexf"] = "";
    ctx.Components.Sizes = {"Program", "2097152", "Program\\Help", "1048576", "Extras", "4096"};
    DefineComponentEntry(ctx, "Program", "The program", true);
    DefineComponentEntry(ctx, "Program\\Help", "Manuals", false);
    DefineComponentEntry(ctx, "Extras", "Samples", false);
    runtime.InitDialogs("C:\\support");
    runtime.LoadDialog("0", "C:\\support\\features.wzd");
    form = runtime.FindDialog("0");
    runtime.PrepareDialog("0");
    std::string custom;
    runtime.DisplayDialog("0", custom, false);
    ui.ProcessMessages();
  }
  void TearDown() override { runtime.FreeDialogs(); }

  HWND Window(std::string_view name) {
    auto& view = static_cast<Win32DialogWindow&>(form->Window());
    return view.ControlWindow(*form->Form().FindComponent(name));
  }
  std::string Text(std::string_view name) {
    char text[256] = {};
    GetWindowTextA(Window(name), text, sizeof(text));
    return text;
  }

  platform::FakePlatform fake;
  platform::FakeUiWithWin32Messages ui;
  RunContext ctx{platform::WithUi(fake.Seams(), ui)};
  Win32DialogDisplay display;
  DialogRuntime runtime{ctx, display};
  TPoolTemplate* form = nullptr;
};

TEST_F(Win32FeatureTreeTest, ThePageShowsAndChangesTheSelection) {
  HWND tree = Window("Tree");
  HWND list = Window("List");
  ASSERT_NE(TreeView_GetImageList(tree, TVSIL_NORMAL), nullptr);
  HTREEITEM program = TreeView_GetRoot(tree);
  ASSERT_NE(program, nullptr);
  TVITEMA item{};
  item.mask = TVIF_IMAGE | TVIF_HANDLE;
  item.hItem = program;
  TreeView_GetItem(tree, &item);
  EXPECT_EQ(item.iImage, 1);
  EXPECT_EQ(ListView_GetItemCount(list), 2);
  EXPECT_EQ(Text("Description"), "The program");
  // The component list wrote its check of Program to Program's sub-feature too.
  EXPECT_EQ(Text("Required"), "3,072 KB");

  // The user checks Extras in the list.
  ListView_SetCheckState(list, 1, TRUE);
  EXPECT_TRUE(IsComponentSelected(ctx, "Extras"));
  EXPECT_EQ(Text("Required"), "3,076 KB");

  // A click on the icon of Help selects it and opens the menu; its third entry makes Help
  // unavailable.
  HTREEITEM help = TreeView_GetChild(tree, program);
  ASSERT_NE(help, nullptr);
  RECT text{};
  TreeView_GetItemRect(tree, help, &text, TRUE);
  POINT icon{text.left - 16, (text.top + text.bottom) / 2};
  POINT screen = icon;
  ClientToScreen(tree, &screen);
  SetCursorPos(screen.x, screen.y);
  SetTimer(nullptr, 0, 20, PickThirdEntry);
  // The tree follows the mouse after the press until the release it finds waiting.
  PostMessageA(tree, WM_LBUTTONUP, 0, MAKELPARAM(icon.x, icon.y));
  SendMessageA(tree, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(icon.x, icon.y));
  ui.ProcessMessages();
  EXPECT_EQ(form->SelectedFeature, "Program\\Help");
  EXPECT_FALSE(IsComponentSelected(ctx, "Program\\Help"));
  EXPECT_TRUE(IsComponentSelected(ctx, "Program"));
  EXPECT_EQ(Text("Description"), "Manuals");
  EXPECT_EQ(Text("Required"), "2,052 KB");
  item.hItem = TreeView_GetChild(tree, TreeView_GetRoot(tree));
  TreeView_GetItem(tree, &item);
  EXPECT_EQ(item.iImage, 0);

  CreateDirectoryA("wizard_screenshots", nullptr);
  EXPECT_TRUE(SaveWindowScreenshot(reinterpret_cast<HWND>(form->Window().Handle()),
                                   "wizard_screenshots\\features.bmp"));
}

}  // namespace
}  // namespace qex
