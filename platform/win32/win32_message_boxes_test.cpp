/*
 * Shows the real choice box and answers it from a second thread, because ShowChoice blocks the
 * test's thread until the box ends. The helper finds the box among that thread's windows, records
 * what it shows and presses a button; the test then compares the answer.
 */
#include "platform/win32/win32_message_boxes.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <thread>

namespace platform {
namespace {

BOOL CALLBACK FindChoiceBox(HWND window, LPARAM found) {
  char class_name[16] = {};
  GetClassNameA(window, class_name, sizeof class_name);
  // "#32770" is the window class of dialogs. TRUE continues the enumeration, and FALSE ends it at
  // the first visible dialog.
  if (std::string(class_name) != "#32770" || !IsWindowVisible(window)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

// Checks the box the thread shows within ten seconds, then clicks its button (or closes it for
// 0).
std::thread AnswerWhenShown(DWORD thread_id, int button, std::string& text, bool& five_buttons) {
  // text and five_buttons are captured by reference, so the caller must keep them alive until it
  // has joined the thread.
  return std::thread([thread_id, button, &text, &five_buttons] {
    for (int attempt = 0; attempt < 200; ++attempt) {
      Sleep(50);
      HWND box = nullptr;
      EnumThreadWindows(thread_id, FindChoiceBox, reinterpret_cast<LPARAM>(&box));
      if (box == nullptr) continue;
      char shown[256] = {};
      GetDlgItemTextA(box, 1000, shown, sizeof shown);
      text = shown;
      five_buttons = true;
      for (int id : {kChoiceYes, kChoiceNo, kChoiceCancel, kChoiceNoToAll, kChoiceYesToAll}) {
        five_buttons = five_buttons && GetDlgItem(box, id) != nullptr;
      }
      if (button == 0) {
        PostMessageA(box, WM_CLOSE, 0, 0);
      } else {
        SendMessageA(GetDlgItem(box, button), BM_CLICK, 0, 0);
      }
      return;
    }
  });
}

TEST(Win32MessageBoxesTest, ChoiceBoxAnswersWithTheButtonPressed) {
  Win32MessageBoxes boxes;
  for (int button : {kChoiceYesToAll, kChoiceNoToAll, kChoiceNo, 0}) {
    std::string text;
    bool five_buttons = false;
    std::thread answer = AnswerWhenShown(GetCurrentThreadId(), button, text, five_buttons);
    const int result = boxes.ShowChoice(0, "C:\\App\\a.dll\r\n\r\nOverwrite?", "Overwrite",
                                        kMessageBoxIconQuestion);
    // The join comes before the checks, since the thread writes both variables they read.
    answer.join();
    EXPECT_EQ(result, button == 0 ? kChoiceCancel : button);
    EXPECT_EQ(text, "C:\\App\\a.dll\r\n\r\nOverwrite?");
    EXPECT_TRUE(five_buttons);
  }
}

}  // namespace
}  // namespace platform
