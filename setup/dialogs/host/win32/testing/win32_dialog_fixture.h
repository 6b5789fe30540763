#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/fake/fake_platform.h"
#include "platform/win32/testing/fake_ui_with_win32_messages.h"
#include "setup/dialogs/forms/testing/dialog_test_support.h"
#include "setup/dialogs/host/win32/win32_dialog_display.h"
#include "setup/dialogs/host/win32/win32_dialog_window.h"
#include "setup/dialogs/runtime/dialog_runtime.h"

namespace qex {

// A run with the support folder C:\support on the fake file system and the real Win32 display:
// a dialog written in the text form (with the lines of its rules file) is loaded, prepared and
// shown modelessly.
class Win32DialogFixture : public ::testing::Test {
 protected:
  void TearDown() override { runtime.FreeDialogs(); }

  TPoolTemplate& ShowDialog(std::string_view text, const std::string& rules = "") {
    fake.file_system.folders.insert("C:");
    fake.file_system.folders.insert("C:\\support");
    fake.file_system.files["C:\\support\\page.wzd"] = DialogFile(text);
    fake.file_system.files["C:\\support\\page.wzd.qexf"] = rules;
    runtime.InitDialogs("C:\\support");
    runtime.LoadDialog("0", "C:\\support\\page.wzd");
    form = runtime.FindDialog("0");
    runtime.PrepareDialog("0");
    std::string custom;
    runtime.DisplayDialog("0", custom, false);
    dialog = reinterpret_cast<HWND>(form->Window().Handle());
    return *form;
  }

  TDialogComponent& Control(std::string_view name) { return *form->Form().FindComponent(name); }
  HWND Window(std::string_view name) {
    return static_cast<Win32DialogWindow&>(form->Window()).ControlWindow(Control(name));
  }

  // The control's text, drawn anew, lies in its window (taller than the text, on a white form)
  // at the top, in the middle or at the bottom, as `layout` says.
  void ExpectTextWhereLayoutSays(std::string_view name, std::string_view layout) {
    HWND window = Window(name);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    RECT client{};
    GetClientRect(window, &client);
    // The rows where the text's pixels lie.
    int first = -1;
    int last = -1;
    HDC dc = GetDC(window);
    for (int y = 0; y < client.bottom; ++y) {
      for (int x = 0; x < client.right; ++x) {
        if (GetPixel(dc, x, y) != RGB(255, 255, 255)) {
          if (first < 0) first = y;
          last = y;
          break;
        }
      }
    }
    ReleaseDC(window, dc);
    ASSERT_GE(first, 0) << "no text drawn";
    const int above = first;
    const int below = client.bottom - 1 - last;
    if (layout == "tlTop") {
      EXPECT_LT(above, below);
      EXPECT_LE(above, 4);
    } else if (layout == "tlBottom") {
      EXPECT_GT(above, below);
      EXPECT_LE(below, 6);
    } else {
      EXPECT_LE(std::abs(above - below), 6) << above << " above, " << below << " below";
    }
  }

  platform::FakePlatform fake;
  platform::FakeUiWithWin32Messages ui;
  RunContext ctx{platform::WithUi(fake.Seams(), ui)};
  Win32DialogDisplay display;
  DialogRuntime runtime{ctx, display};
  TPoolTemplate* form = nullptr;
  HWND dialog = nullptr;
};

}  // namespace qex
