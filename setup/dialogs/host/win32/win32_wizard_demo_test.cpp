// A four-page wizard shown with the real windows and driven by scripted clicks: welcome,
// licence (Next only after reading to the end), destination folder and finish. Each page is
// saved as a bitmap in wizard_screenshots/ beside the test.
#include <gtest/gtest.h>
#include <windows.h>

#include <deque>
#include <fstream>
#include <functional>

#include "platform/fake/fake_platform.h"
#include "platform/win32/testing/fake_ui_with_win32_messages.h"
#include "setup/dialogs/forms/testing/dialog_test_support.h"
#include "setup/dialogs/host/win32/win32_dialog_display.h"
#include "setup/dialogs/host/win32/win32_dialog_window.h"
#include "setup/dialogs/host/win32/window_finder.h"
#include "setup/dialogs/host/win32/window_screenshot.h"
#include "setup/dialogs/runtime/dialog_sequence.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

// The form text of a page's buttons; Next is always there. The tests find a button by its exact
// caption, ampersand included, so a caption changed here must change in their Click calls too.
std::string Buttons(bool back, bool cancel) {
  std::string text;
  if (back) {
    text +=
        "  object BackButton: TButton\n    Left = 150\n    Top = 270\n    Width = 75\n"
        "    Height = 25\n    Caption = '< &Back'\n    Tag = 2\n  end\n";
  }
  text +=
      "  object NextButton: TButton\n    Left = 230\n    Top = 270\n    Width = 75\n"
      "    Height = 25\n    Caption = '&Next >'\n    Tag = 1\n  end\n";
  if (cancel) {
    text +=
        "  object CancelButton: TButton\n    Left = 320\n    Top = 270\n    Width = 75\n"
        "    Height = 25\n    Caption = 'Cancel'\n    Tag = 3\n  end\n";
  }
  return text;
}

// Puts a page's form text together. The controls are pasted in as they are and must be complete
// object blocks; the caption goes between single quotes, so it must not contain one.
std::string Page(const std::string& caption, const std::string& controls, bool back) {
  return "object Page: TPoolTemplate\n  BorderStyle = bsDialog\n  Caption = '" + caption +
         "'\n  ClientWidth = 410\n  ClientHeight = 305\n" + controls +
         "  object Line: TBevel\n    Left = 8\n    Top = 258\n    Width = 394\n    Height = 2\n"
         "    Shape = bsTopLine\n  end\n" +
         Buttons(back, true) + "end";
}

std::string Label(const std::string& name, int top, const std::string& caption) {
  return "  object " + name + ": TLabel\n    Left = 16\n    Top = " + std::to_string(top) +
         "\n    Width = 380\n    Height = 40\n    WordWrap = True\n    Caption = '" + caption +
         "'\n  end\n";
}

// The real message queue with a script of user actions: each runs, before the next message is
// awaited, once the dialog it names is on screen.
class ScriptedUi : public platform::FakeUiWithWin32Messages {
 public:
  // One scripted action and the full window caption that it waits for.
  struct Step {
    std::string caption;
    std::function<void(HWND)> action;
  };

  void HandleOneMessage() override {
    if (!steps.empty()) {
      // Only the first step is looked at, so the script runs strictly in order and a step whose
      // dialog never appears holds back all later ones.
      HWND dialog = FindVisibleProcessWindow(GetCurrentProcessId(), "QexPoolTemplate",
                                             steps.front().caption.c_str());
      if (dialog != nullptr) {
        // The step leaves the queue before it runs, so a nested call during the action cannot run
        // it again.
        Step step = std::move(steps.front());
        steps.pop_front();
        step.action(dialog);
      }
    }
    // While steps are left, an empty message keeps the wait from blocking, so the next call can
    // look for the next dialog without any user input.
    if (!steps.empty()) PostMessageA(nullptr, WM_NULL, 0, 0);
    FakeUiWithWin32Messages::HandleOneMessage();
  }

  std::deque<Step> steps;
};

// A null text matches any text. The tests use that to find the EDIT control, which is unambiguous
// because no page has more than one.
HWND Child(HWND dialog, const char* window_class, const char* text) {
  return FindWindowExA(dialog, nullptr, window_class, text);
}

// The click is posted, not sent: the step returns first and the dialog's own message loop then
// handles the click.
void Click(HWND dialog, const char* caption) {
  PostMessageA(Child(dialog, "BUTTON", caption), BM_CLICK, 0, 0);
}

// Real windows over a fake file system and fake message boxes. SetUp writes four pages into the
// fake file system and loads them, Then queues the user's actions, and Run shows the pages while
// ScriptedUi plays those actions.
class WizardDemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // This folder is on the real disk, under the working directory; that it may exist already
    // doesn't matter.
    CreateDirectoryA("wizard_screenshots", nullptr);
    // Questions are answered Yes.
    fake.message_boxes.answer = platform::kChoiceYes;
    fake.file_system.folders.insert("C:");
    fake.file_system.folders.insert("C:\\support");
    fake.file_system.folders.insert("C:\\Program Files");
    std::string licence = "END-USER LICENCE AGREEMENT\r\n\r\n";
    // Sixty lines in a memo 200 pixels high would leave about 3 pixels each, so the end can't be
    // seen without scrolling.
    for (int i = 1; i <= 60; ++i) {
      licence += std::to_string(i) + ". The licensee may use the product as agreed.\r\n";
    }
    fake.file_system.files["C:\\support\\license.txt"] = licence;
    SetVariable(ctx, "TITLE", "Demo Product", "test");
    SetVariable(ctx, "TARGETDIR", "C:\\Program Files\\Demo Product", "test");
    const std::string pages[] = {
        Page("Welcome", Label("Intro", 16, "Welcome to the setup of $TITLE$. Click Next."), false),
        Page("Licence",
             Label("Read", 8, "Please read the licence to its end.") +
                 "  object Licence: TMemo\n    Left = 16\n    Top = 40\n    Width = 380\n"
                 "    Height = 200\n    Tag = 2\n  end\n",
             true),
        Page("Destination",
             Label("Where", 16, "$TITLE$ will be installed in this folder:") +
                 "  object Folder: TEdit\n    Left = 16\n    Top = 60\n    Width = 380\n"
                 "    Height = 21\n    Tag = 2\n    Hint = 'TARGETDIR'\n  end\n",
             true),
        Page("Finish", Label("Done", 16, "$TITLE$ is ready in $TARGETDIR$."), true),
    };
    runtime.InitDialogs("C:\\support");
    for (int i = 0; i < 4; ++i) {
      const std::string file = "C:\\support\\page" + std::to_string(i) + ".wzd";
      fake.file_system.files[file] = DialogFile(pages[i]);
      // The rules tie Next to the memo's MaxLength: 2147483647, the largest 32-bit signed value,
      // stands for a licence read to its end, and any other value keeps the button disabled. The
      // other pages have empty rules.
      fake.file_system.files[file + ".qexf"] =
          i == 1 ? "IF (Licence.MaxLength <> 2147483647)  THEN  NextButton.Enabled := False;\r\n"
                   "IF (Licence.MaxLength = 2147483647)  THEN  NextButton.Enabled := True;"
                 : "";
      // The dialogs are named "0" to "3", matching the page numbers that Run asks for.
      runtime.LoadDialog(std::to_string(i), file);
    }
  }
  void TearDown() override { runtime.FreeDialogs(); }

  // Runs the pages as a wizard loop does; returns the pages shown, in order, and the last result.
  std::pair<std::vector<int>, int> Run() {
    std::vector<int> shown;
    int page = 0;
    int result = kDialogResultNext;
    // Next on page 3 leads to 4 and ends the loop normally. The limit of 20 pages stops a test
    // whose dialogs keep sending it back and forth.
    while (page >= 0 && page < 4 && shown.size() < 20) {
      shown.push_back(page);
      std::string custom;
      result = sequence.DisplayDialog(page, DialogDisplayMode::kWizardPage, custom);
      if (result == kDialogResultNext) {
        ++page;
      } else if (result == kDialogResultBack) {
        --page;
      } else {
        // Any other result, such as Cancel, ends the run; the page stays in the list.
        break;
      }
    }
    return {shown, result};
  }

  void Then(const std::string& caption, std::function<void(HWND)> action) {
    // The window's caption is the page's caption with this suffix, and the finder compares the
    // whole text.
    ui.steps.push_back({caption + " - Kestrova Wizard", std::move(action)});
  }

  // The order of these members matters: each one that refers to others is declared after them, so
  // it is built later and destroyed earlier.
  platform::FakePlatform fake;
  ScriptedUi ui;
  RunContext ctx{platform::WithUi(fake.Seams(), ui)};
  Win32DialogDisplay display;
  DialogRuntime runtime{ctx, display};
  DialogSequence sequence{runtime};
};

TEST_F(WizardDemoTest, NextBackAndTheLicenceGate) {
  // Both start with the opposite of the expected value, so a step that never ran fails the test.
  bool next_before_reading = true;
  bool next_after_reading = false;
  Then("Welcome", [](HWND dialog) {
    SaveWindowScreenshot(dialog, "wizard_screenshots\\1_welcome.bmp");
    Click(dialog, "&Next >");
  });
  Then("Licence", [&](HWND dialog) {
    SaveWindowScreenshot(dialog, "wizard_screenshots\\2_licence.bmp");
    HWND next = Child(dialog, "BUTTON", "&Next >");
    next_before_reading = IsWindowEnabled(next);
    // The message is sent, not posted, so the memo has handled the scroll before the button is
    // read again.
    SendMessageA(Child(dialog, "EDIT", nullptr), WM_VSCROLL, SB_BOTTOM, 0);
    next_after_reading = IsWindowEnabled(next);
    Click(dialog, "&Next >");
  });
  Then("Destination", [](HWND dialog) {
    SaveWindowScreenshot(dialog, "wizard_screenshots\\3_destination.bmp");
    // The folder is typed before going Back, and the check of TARGETDIR below expects it to be
    // kept.
    SetWindowTextA(Child(dialog, "EDIT", nullptr), "D:\\Apps\\Demo");
    Click(dialog, "< &Back");
  });
  // No scrolling this time: the test relies on Next still being enabled from the first reading.
  Then("Licence", [](HWND dialog) { Click(dialog, "&Next >"); });
  Then("Destination", [](HWND dialog) { Click(dialog, "&Next >"); });
  Then("Finish", [](HWND dialog) {
    SaveWindowScreenshot(dialog, "wizard_screenshots\\4_finish.bmp");
    Click(dialog, "&Next >");
  });
  const auto [shown, result] = Run();
  // Back on page 2 causes the second 1 and 2.
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 1, 2, 3}));
  EXPECT_EQ(result, kDialogResultNext);
  EXPECT_FALSE(next_before_reading);
  EXPECT_TRUE(next_after_reading);
  EXPECT_EQ(GetVariable(ctx.VariableStore, "TARGETDIR"), "D:\\Apps\\Demo");
  for (const char* file : {"1_welcome", "2_licence", "3_destination", "4_finish"}) {
    std::ifstream saved(std::string("wizard_screenshots\\") + file + ".bmp", std::ios::binary);
    saved.seekg(0, std::ios::end);
    // A file that can't be opened gives -1 and fails. The two headers take only 54 bytes, so a
    // file without pixels fails as well; a 410 x 305 client area gives 375814 bytes.
    EXPECT_GT(saved.tellg(), 1000) << file;
  }
}

TEST_F(WizardDemoTest, CancelEndsTheWizard) {
  // The question that follows the click is answered Yes by the fake message box, as set in SetUp.
  Then("Welcome", [](HWND dialog) { Click(dialog, "Cancel"); });
  const auto [shown, result] = Run();
  EXPECT_EQ(shown, std::vector<int>{0});
  EXPECT_EQ(result, kDialogResultCancel);
  // An assertion that stops the test, because the next line reads the first element.
  ASSERT_EQ(fake.message_boxes.shown.size(), 1u);
  EXPECT_EQ(fake.message_boxes.shown[0].text, "Are you sure you want to cancel?");
  EXPECT_EQ(GetVariable(ctx.VariableStore, "Quib_IsCancelled"), "TRUE");
}

}  // namespace
}  // namespace qex
