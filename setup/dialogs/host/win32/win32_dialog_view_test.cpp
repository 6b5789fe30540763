/*
 * Runs wizard pages in real windows on the desktop, over a fake platform that supplies files,
 * variables and system facts, and checks what the windows show and what input does to the model.
 * SetUp puts the page, its rule file, pictures and licence into the fake file system, sets the
 * variables and then loads and prepares dialog "0"; each test displays it itself. Shown without
 * waiting, the dialog is driven directly by messages from the test. A modal wait blocks the test's
 * thread, so there timer procedures or a second thread act on the dialog.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <thread>

#include "platform/fake/fake_platform.h"
#include "platform/win32/program_icon.h"
#include "platform/win32/testing/fake_ui_with_win32_messages.h"
#include "platform/win32/testing/win32_test_support.h"
#include "setup/dialogs/forms/testing/dialog_test_support.h"
#include "setup/dialogs/host/control_access.h"
#include "setup/dialogs/host/win32/win32_dialog_display.h"
#include "setup/dialogs/host/win32/win32_dialog_window.h"
#include "setup/dialogs/host/win32/win32_memorial_form.h"
#include "setup/dialogs/host/win32/window_finder.h"
#include "setup/dialogs/runtime/dialog_runtime.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

constexpr char kPng[] =
    "\x89\x50\x4E\x47\x0D\x0A\x1A\x0A\x00\x00\x00\x0D\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00"
    "\x00\x01\x08\x06\x00\x00\x00\xF4\x22\x7F\x8A\x00\x00\x00\x0F\x49\x44\x41\x54\x78\x9C\x63"
    "\xF8\xCF\xC0\xF0\x1F\x08\x1B\x00\x10\x79\x03\x7E\x7D\x63\xCE\xD7\x00\x00\x00\x00\x49\x45"
    "\x4E\x44\xAE\x42\x60\x82";
constexpr char kBmp[] =
    "\x42\x4D\x3A\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00\x28\x00\x00\x00\x01\x00\x00\x00"
    "\x01\x00\x00\x00\x01\x00\x18\x00\x00\x00\x00\x00\x04\x00\x00\x00\x13\x0B\x00\x00\x13\x0B"
    "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\xFF\x00\x00\x00";

// The tests rely on these names and figures. The hints tie Name and Agree to the variables
// USERNAME and AGREE, Agree lies inside Panel1 so that its position must be added up, and
// NextButton starts disabled so that only the rule in SetUp can switch it on.
constexpr char kViewPage[] = R"(object Page: TPoolTemplate
  BorderStyle = bsDialog
  Caption = 'Licence'
  ClientWidth = 400
  ClientHeight = 300
  object Memo1: TMemo
    Left = 8
    Top = 8
    Width = 380
    Height = 60
    Tag = 2
  end
  object Name: TEdit
    Left = 8
    Top = 80
    Width = 200
    Height = 21
    Hint = 'USERNAME'
  end
  object Png: TImage
    Left = 8
    Top = 110
    Width = 20
    Height = 20
  end
  object Bmp: TImage
    Left = 40
    Top = 110
    Width = 20
    Height = 20
  end
  object Panel1: TPanel
    Left = 100
    Top = 110
    Width = 200
    Height = 100
    Caption = ''
    object Agree: TRzCheckBox
      Left = 10
      Top = 10
      Width = 100
      Height = 17
      Hint = 'AGREE'
      Caption = 'I agree'
    end
  end
  object NextButton: TButton
    Left = 300
    Top = 260
    Width = 75
    Height = 25
    Caption = '&Next'
    Tag = 1
    Enabled = False
  end
end)";

// Searched anew on each call, because a handle kept from before would be stale once the window has
// been recreated.
HWND LicenceDialog() {
  return FindVisibleProcessWindow(GetCurrentProcessId(), "QexPoolTemplate",
                                  "Licence - Kestrova Wizard");
}

// Timer procedures acting on the dialog once it is on screen (the display recreates it first).
void CALLBACK ClickNext(HWND, UINT, UINT_PTR id, DWORD) {
  // IsWindowVisible is false for a null handle as well, so until the dialog is on screen the timer
  // just ticks again. Once it is, the timer is stopped before acting and the step happens a single
  // time.
  if (!IsWindowVisible(LicenceDialog())) return;
  KillTimer(nullptr, id);
  // Posted, not sent: the click is then handled by the waiting loop after this procedure has
  // returned.
  PostMessageA(FindWindowExA(LicenceDialog(), nullptr, "BUTTON", "&Next"), BM_CLICK, 0, 0);
}

void CALLBACK DestroyDialog(HWND, UINT, UINT_PTR id, DWORD) {
  if (!IsWindowVisible(LicenceDialog())) return;
  KillTimer(nullptr, id);
  // Destroys the window behind the runtime's back, which takes the WM_DESTROY case of the dialog's
  // HandleMessage.
  DestroyWindow(LicenceDialog());
}

void CALLBACK AskToQuit(HWND, UINT, UINT_PTR id, DWORD) {
  if (!IsWindowVisible(LicenceDialog())) return;
  KillTimer(nullptr, id);
  // The 3 is the exit code by which ModalWaitEndsByAClickOrWithTheWindow recognises this very
  // message.
  PostQuitMessage(3);
}

class Win32ViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake.file_system.folders.insert("C:");
    fake.file_system.folders.insert("C:\\support");
    std::string licence;
    // 200 lines make 10 * 8 + 90 * 9 + 100 * 10 = 1890 characters: more than the 1000 one test
    // asks for, and far more than a memo 60 pixels high can show without scrolling.
    for (int i = 0; i < 200; ++i) licence += "Line " + std::to_string(i) + "\r\n";
    fake.file_system.files["C:\\support\\license.txt"] = licence;
    // The length is given explicitly because the bytes contain zeros, at which a plain conversion
    // would stop; the 1 taken off is the literal's own terminator.
    fake.file_system.files["C:\\support\\png.png"] = std::string(kPng, sizeof(kPng) - 1);
    fake.file_system.files["C:\\support\\bmp.bmp"] = std::string(kBmp, sizeof(kBmp) - 1);
    fake.file_system.files["C:\\support\\page.wzd"] = DialogFile(kViewPage);
    // The page's rule. UserInputReachesTheVariablesAndTheRules shows that its condition holds only
    // after the memo has been scrolled to its end.
    fake.file_system.files["C:\\support\\page.wzd.qexf"] =
        "IF (Memo1.MaxLength = 2147483647)  THEN  NextButton.Enabled := True;";
    SetVariable(ctx, "PNG", "C:\\support\\png.png", "test");
    SetVariable(ctx, "BMP", "C:\\support\\bmp.bmp", "test");
    SetVariable(ctx, "USERNAME", "Ann", "test");
    SetVariable(ctx, "AGREE", "FALSE", "test");
    // Files and variables have to be in place by now: loading reads the page, and the controls
    // show the variables' values, such as "Ann" in Name.
    runtime.InitDialogs("C:\\support");
    runtime.LoadDialog("0", "C:\\support\\page.wzd");
    form = runtime.FindDialog("0");
    runtime.PrepareDialog("0");
  }
  // Frees the dialogs while the display and the context they work with still exist; form must not
  // be used after this.
  void TearDown() override { runtime.FreeDialogs(); }

  // The cast holds because the runtime was given a Win32DialogDisplay. The name must be one on the
  // page, as the found component is dereferenced without a check.
  HWND Window(std::string_view name) {
    auto& view = static_cast<Win32DialogWindow&>(form->Window());
    return view.ControlWindow(*form->Form().FindComponent(name));
  }

  // The order of these members counts: ctx is built from fake and ui, and runtime from ctx and
  // display. They are destroyed in reverse, so none outlives what it refers to.
  platform::FakePlatform fake;
  platform::FakeUiWithWin32Messages ui;
  RunContext ctx{platform::WithUi(fake.Seams(), ui)};
  Win32DialogDisplay display;
  DialogRuntime runtime{ctx, display};
  TPoolTemplate* form = nullptr;
};

TEST_F(Win32ViewTest, ControlsShowTheModel) {
  std::string custom;
  // With false the call returns as soon as the dialog is shown; with true it waits and returns the
  // dialog's result.
  runtime.DisplayDialog("0", custom, false);
  HWND dialog = reinterpret_cast<HWND>(form->Window().Handle());
  ASSERT_TRUE(IsWindowVisible(dialog));
  char text[256] = {};
  GetWindowTextA(dialog, text, sizeof(text));
  EXPECT_STREQ(text, "Licence - Kestrova Wizard");
  GetWindowTextA(Window("Name"), text, sizeof(text));
  EXPECT_STREQ(text, "Ann");
  EXPECT_EQ(GetWindowTextLengthA(Window("Memo1")) > 1000, true);
  EXPECT_NE(SendMessageA(Window("Png"), STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
  EXPECT_NE(SendMessageA(Window("Bmp"), STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
  // The check box on the panel sits at the panel's place plus its own.
  RECT box{};
  GetWindowRect(Window("Agree"), &box);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&box), 2);
  // Panel1 lies at 100, 110 and Agree at 10, 10 on it: 100 + 10 = 110 across and 110 + 10 = 120
  // down.
  EXPECT_EQ(box.left, 110);
  EXPECT_EQ(box.top, 120);
}

// The page's window shows the program's own icon (this test program carries the setup's), not
// the system's generic one.
TEST_F(Win32ViewTest, WindowShowsTheProgramsIcon) {
  std::string custom;
  runtime.DisplayDialog("0", custom, false);
  HWND dialog = reinterpret_cast<HWND>(form->Window().Handle());
  const auto icon = reinterpret_cast<HICON>(GetClassLongPtrA(dialog, GCLP_HICON));
  EXPECT_EQ(icon, platform::ProgramIcon());
  EXPECT_EQ(reinterpret_cast<HICON>(GetClassLongPtrA(dialog, GCLP_HICONSM)),
            platform::SmallProgramIcon());
  // Compared by pixels, since two different handles can still hold the same picture.
  EXPECT_NE(platform::IconPixels(icon), platform::SystemApplicationIconPixels());
}

TEST_F(Win32ViewTest, UserInputReachesTheVariablesAndTheRules) {
  std::string custom;
  runtime.DisplayDialog("0", custom, false);
  // Setting an edit's text from outside makes it notify its parent as typing does, so the change
  // runs through WM_COMMAND and the view to the variable.
  SetWindowTextA(Window("Name"), "Bob");
  EXPECT_EQ(GetVariable(ctx.VariableStore, "USERNAME"), "Bob");
  SendMessageA(Window("Agree"), BM_CLICK, 0, 0);
  EXPECT_EQ(GetVariable(ctx.VariableStore, "AGREE"), "TRUE");
  // The licence needs scrolling: Next stays off until the end is reached.
  EXPECT_FALSE(IsWindowEnabled(Window("NextButton")));
  SendMessageA(Window("Memo1"), WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_TRUE(IsWindowEnabled(Window("NextButton")));
}

TEST_F(Win32ViewTest, ModalWaitEndsByAClickOrWithTheWindow) {
  std::string custom;
  runtime.DisplayDialog("0", custom, false);
  // The licence is not scrolled here, so Next is enabled through the model; a disabled button
  // would ignore the click.
  SetProperty(*form->Form().FindComponent("NextButton"), "Enabled", "True");
  runtime.HideDialog("0");
  // Must be set before the modal call, which blocks this thread. A timer without a window has its
  // procedure called from the message loop, so it runs inside the wait.
  SetTimer(nullptr, 0, 10, ClickNext);
  EXPECT_EQ(runtime.DisplayDialog("0", custom, true), kDialogResultNext);
  SetTimer(nullptr, 0, 10, DestroyDialog);
  EXPECT_EQ(runtime.DisplayDialog("0", custom, true), kDialogResultCancel);
  // The quit message ends the wait as Cancel and stays for the program's own loop.
  EXPECT_FALSE(ui.QuitRequested());
  SetTimer(nullptr, 0, 10, AskToQuit);
  EXPECT_EQ(runtime.DisplayDialog("0", custom, true), kDialogResultCancel);
  EXPECT_TRUE(ui.QuitRequested());
  MSG quit{};
  // Besides checking the exit code this takes the quit message out of the queue, where it would
  // end the message loops of later tests.
  ASSERT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(quit.wParam, 3u);
}

TEST_F(Win32ViewTest, TabMovesTheFocusOnThroughTheMessageHandling) {
  std::string custom;
  runtime.DisplayDialog("0", custom, false);
  HWND dialog = reinterpret_cast<HWND>(form->Window().Handle());
  // Test programs beside this one show windows on the same display and may take the activation
  // (and with it the focus) while the key is handled: such an attempt is made again.
  for (int attempt = 0; attempt < 5; ++attempt) {
    SetForegroundWindow(dialog);
    SetFocus(Window("Name"));
    if (GetFocus() != Window("Name")) continue;
    // The keys are posted because the dialog keyboard handling sits in the message loop; a sent
    // message would go straight to the edit and pass it by.
    PostMessageA(Window("Name"), WM_KEYDOWN, VK_TAB, 0);
    PostMessageA(Window("Name"), WM_KEYUP, VK_TAB, 0);
    ui.ProcessMessages();
    // If the activation was lost meanwhile, the place of the focus says nothing about Tab, and the
    // attempt does not count.
    if (GetActiveWindow() != dialog) continue;
    // An edit keeps the Tab key to itself: only the dialog keyboard handling moves the focus.
    EXPECT_NE(GetFocus(), Window("Name"));
    // A lost focus, GetFocus() being null, would satisfy the check above; this one demands that it
    // landed on a control of the dialog.
    EXPECT_TRUE(IsChild(dialog, GetFocus()));
    return;
  }
  FAIL() << "the dialog never kept the activation while Tab was handled";
}

// What a look at the memorial form on screen saw.
struct MemorialSeen {
  bool found = false;
  bool topmost = false;
  // Starts as true, the opposite of what the test expects, so that the check can pass only if the
  // thread really saw the dialog disabled.
  bool owner_enabled = true;
  RECT bounds{};
  int pictures = 0;
  int labels = 0;
};

// A child with a bitmap counts as a picture, one with text as a label. Returning TRUE keeps the
// enumeration going to the last child.
BOOL CALLBACK CountMemorialChild(HWND child, LPARAM parameter) {
  MemorialSeen& seen = *reinterpret_cast<MemorialSeen*>(parameter);
  if (SendMessageA(child, STM_GETIMAGE, IMAGE_BITMAP, 0) != 0) ++seen.pictures;
  if (GetWindowTextLengthA(child) > 0) ++seen.labels;
  return TRUE;
}

TEST_F(Win32ViewTest, AboutItemShowsItsPictureAndAllModifiersShowTheMemorialForm) {
  std::string custom;
  runtime.DisplayDialog("0", custom, false);
  HWND dialog = reinterpret_cast<HWND>(form->Window().Handle());
  MENUITEMINFOA about{};
  about.cbSize = sizeof about;
  about.fMask = MIIM_BITMAP;
  ASSERT_TRUE(GetMenuItemInfoA(GetSystemMenu(dialog, FALSE), 1025, FALSE, &about));
  BITMAP picture{};
  ASSERT_NE(GetObjectA(about.hbmpItem, sizeof picture, &picture), 0);
  EXPECT_EQ(picture.bmWidth, 16);
  EXPECT_EQ(picture.bmHeight, 16);

  // With Ctrl, Alt and Shift held the About box is followed by the memorial form, modal over
  // the dialog; a second thread waits for it, looks at it and closes it.
  ui.keys_down = {0x10, 0x11, 0x12};
  MemorialSeen seen;
  // ShowAbout below does not return while the form is open, so the look at it needs a thread of
  // its own. That thread writes to seen, which this one may read only after join.
  std::thread closer([&seen, dialog] {
    const DWORD deadline = GetTickCount() + 10000;
    HWND memorial = nullptr;
    while (memorial == nullptr && GetTickCount() < deadline) {
      memorial =
          FindVisibleProcessWindow(GetCurrentProcessId(), kMemorialFormClass, kMemorialFormCaption);
      if (memorial == nullptr) Sleep(10);
    }
    if (memorial == nullptr) return;
    seen.found = true;
    seen.topmost = (GetWindowLongA(memorial, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    seen.owner_enabled = IsWindowEnabled(dialog) != FALSE;
    GetWindowRect(memorial, &seen.bounds);
    EnumChildWindows(memorial, CountMemorialChild, reinterpret_cast<LPARAM>(&seen));
    // Closing comes after all the looks, and is posted so that the thread owning the form handles
    // it in its own loop.
    PostMessageA(memorial, WM_CLOSE, 0, 0);
  });
  form->ShowAbout();
  closer.join();
  ASSERT_TRUE(seen.found);
  EXPECT_TRUE(seen.topmost);
  EXPECT_FALSE(seen.owner_enabled);
  // The dialog was disabled while the form was open and has to take input again afterwards.
  EXPECT_TRUE(IsWindowEnabled(dialog));
  EXPECT_EQ(seen.pictures, 2);
  EXPECT_EQ(seen.labels, 2);
  RECT owner{};
  GetWindowRect(dialog, &owner);
  // Centring halves the sizes, and an odd size loses half a pixel, hence the tolerance of 1.
  EXPECT_NEAR((seen.bounds.left + seen.bounds.right) / 2, (owner.left + owner.right) / 2, 1);
  EXPECT_NEAR((seen.bounds.top + seen.bounds.bottom) / 2, (owner.top + owner.bottom) / 2, 1);
  ASSERT_EQ(fake.message_boxes.shown.size(), 1u);
}

TEST_F(Win32ViewTest, CompositedGlassMarginsArePaintedBlackAndShowAroundLabels) {
  // Set before the page is loaded and shown, so the painting takes the composited way whatever the
  // desktop of the test machine does.
  fake.system_info.composition = true;
  fake.file_system.files["C:\\support\\glass.wzd"] = DialogFile(R"(object Glass: TPoolTemplate
  Caption = 'Glass'
  Color = clWhite
  ClientWidth = 200
  ClientHeight = 100
  GlassFrame.Enabled = True
  GlassFrame.Top = 30
  object Heading: TLabel
    Left = 10
    Top = 5
    Width = 80
    Height = 16
    Caption = 'Heading'
    Font.Color = clRed
  end
end)");
  fake.file_system.files["C:\\support\\glass.wzd.qexf"] = "";
  runtime.LoadDialog("1", "C:\\support\\glass.wzd");
  runtime.PrepareDialog("1");
  std::string custom;
  runtime.DisplayDialog("1", custom, false);
  HWND dialog = reinterpret_cast<HWND>(runtime.FindDialog("1")->Window().Handle());
  ASSERT_TRUE(IsWindowVisible(dialog));
  // RDW_UPDATENOW paints before the call returns; otherwise the pixels read next could be from
  // before the repaint.
  RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  HDC dc = GetDC(dialog);
  // Row 10 lies in the 30 rows of glass, and column 100 to the right of the label, which ends at
  // 90. Row 60 lies below the glass, where the form's white must show.
  const COLORREF glass = GetPixel(dc, 100, 10);
  const COLORREF inside = GetPixel(dc, 100, 60);
  ReleaseDC(dialog, dc);
  EXPECT_EQ(glass, RGB(0, 0, 0));
  EXPECT_EQ(inside, RGB(255, 255, 255));
  // A label on the glass draws its text alone: black, the glass, shows around it.
  HWND heading = FindWindowExA(dialog, nullptr, "STATIC", "Heading");
  ASSERT_NE(heading, nullptr);
  RedrawWindow(heading, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  dc = GetDC(heading);
  // The last pixel of the 80 by 16 label, a corner the text does not reach.
  const COLORREF around = GetPixel(dc, 79, 15);
  bool red_text = false;
  // Smoothed letters have mixed colours at their edges, so a single pixel of pure red is enough,
  // and the search ends with it.
  for (int x = 0; x < 80 && !red_text; ++x) {
    for (int y = 0; y < 16 && !red_text; ++y) red_text = GetPixel(dc, x, y) == RGB(255, 0, 0);
  }
  ReleaseDC(heading, dc);
  EXPECT_EQ(around, RGB(0, 0, 0));
  EXPECT_TRUE(red_text);
}

}  // namespace
}  // namespace qex
