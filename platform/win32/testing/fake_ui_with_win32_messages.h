#pragma once

#include <functional>
#include <utility>

#include "platform/fake/fake_ui.h"
#include "platform/platform.h"
#include "platform/win32/win32_ui.h"

namespace platform {

// The fake user's answers (folder picker, keys held, window locks, timers on a virtual clock)
// over the calling thread's real message queue: for tests that show real windows and leave
// their messages to the code under test.
class FakeUiWithWin32Messages : public FakeUi {
 public:
  void ProcessMessages() override { messages_.ProcessMessages(); }
  void HandleOneMessage() override { messages_.HandleOneMessage(); }
  void WakeMainThread() override { messages_.WakeMainThread(); }
  bool QuitRequested() override { return messages_.QuitRequested(); }
  void SetDialogKeys(std::function<bool(WindowHandle window)> test) override {
    messages_.SetDialogKeys(std::move(test));
  }

 private:
  Win32Ui messages_;
};

// The seams with `ui` in place of theirs.
inline Platform WithUi(Platform seams, Ui& ui) {
  seams.ui = &ui;
  return seams;
}

}  // namespace platform
