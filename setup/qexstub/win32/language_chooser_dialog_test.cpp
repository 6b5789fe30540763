/*
 * Runs the real chooser and works it from a second thread, since the call under test blocks until
 * the dialog closes. ChooserUser finds the window by its caption, records its client size and then
 * posts the input.
 */
#include "setup/qexstub/win32/language_chooser_dialog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace qex {
namespace {

const LanguageChooserTexts kTexts{
    "Select Setup Language", "Please select the language to use during the installation:", "&OK",
    "&Cancel"};

// Waits for the chooser to show, then acts on it from another thread as a user would.
class ChooserUser {
 public:
  explicit ChooserUser(void (*act)(HWND dialog))
      : thread_([this, act] {
          // Up to 500 tries, 20 ms apart: about ten seconds before it gives up.
          for (int i = 0; i < 500 && !found_; ++i) {
            HWND dialog = FindWindowA(nullptr, kTexts.Caption.c_str());
            if (dialog != nullptr && IsWindowVisible(dialog)) {
              found_ = true;
              client_ = GetClientRect(dialog, &client_rect_);
              act(dialog);
            } else {
              Sleep(20);
            }
          }
        }) {}
  ~ChooserUser() { thread_.join(); }

  bool found() const { return found_; }
  RECT client() const { return client_rect_; }

 private:
  std::atomic<bool> found_{false};
  BOOL client_ = FALSE;
  RECT client_rect_{};
  // Declared last so that the members the thread uses are initialised before it starts.
  std::thread thread_;
};

void PressKey(HWND dialog, WPARAM key) {
  // 101 is the combo box's id in the chooser. The keys are posted, so they pass through the
  // dialog's message loop, which turns Enter into OK and Escape into Cancel.
  HWND combo = GetDlgItem(dialog, 101);
  PostMessageA(combo, WM_KEYDOWN, key, 0);
  PostMessageA(combo, WM_KEYUP, key, 0);
}

TEST(LanguageChooserDialogTest, EnterTakesTheSelectedLanguage) {
  std::optional<int> chosen;
  {
    ChooserUser user([](HWND dialog) { PressKey(dialog, VK_RETURN); });
    chosen = ShowLanguageChooser(nullptr, {"English", "German", "Polish"}, 1, kTexts, true);
    ASSERT_TRUE(user.found());
    EXPECT_EQ(user.client().right, 241);
    EXPECT_EQ(user.client().bottom, 127);
  }
  EXPECT_EQ(chosen, 1);
}

TEST(LanguageChooserDialogTest, EscapeAndTheCloseBoxCancel) {
  // The plus turns each lambda into a plain function pointer, giving the list one element type.
  for (auto act : {+[](HWND dialog) { PressKey(dialog, VK_ESCAPE); },
                   +[](HWND dialog) { PostMessageA(dialog, WM_CLOSE, 0, 0); }}) {
    // Starts with a value, so nullopt can only come from the call.
    std::optional<int> chosen = 0;
    {
      ChooserUser user(act);
      chosen = ShowLanguageChooser(nullptr, {"English", "German"}, 0, kTexts, false);
      ASSERT_TRUE(user.found());
    }
    EXPECT_EQ(chosen, std::nullopt);
  }
}

}  // namespace
}  // namespace qex
