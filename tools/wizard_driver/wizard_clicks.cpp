#include "tools/wizard_driver/wizard_clicks.h"

#include "setup/dialogs/host/win32/window_finder.h"

namespace qex::wizard {
namespace {

constexpr int kPollMs = 100;
constexpr int kPolls = 300;         // 30 seconds
constexpr int kPollsPerClick = 20;  // a click every two seconds

void Click(HWND page, const char* button) {
  PostMessageA(PageButton(page, button), BM_CLICK, 0, 0);
}

}  // namespace

HWND VisiblePage(DWORD setup, const std::string& caption) {
  return FindVisibleProcessWindow(setup, "QexPoolTemplate", caption.c_str());
}

HWND WaitForPage(DWORD setup, const std::string& caption) {
  for (int poll = 0; poll < kPolls; ++poll) {
    if (HWND page = VisiblePage(setup, caption)) return page;
    Sleep(kPollMs);
  }
  return nullptr;
}

HWND PageButton(HWND page, const char* caption) {
  return FindWindowExA(page, nullptr, "BUTTON", caption);
}

HWND PageEdit(HWND page) { return FindWindowExA(page, nullptr, "EDIT", nullptr); }

HWND ClickAndWaitFor(DWORD setup, HWND page, const char* button, const std::string& next_caption) {
  for (int poll = 0; poll < kPolls; ++poll) {
    if (poll % kPollsPerClick == 0 && IsWindowVisible(page)) Click(page, button);
    // The setup shows the next page before it hides the one it leaves; until then a page with
    // the caption looked for may be an earlier window of it that is about to go.
    if (!IsWindowVisible(page)) {
      if (HWND next = VisiblePage(setup, next_caption)) return next;
    }
    Sleep(kPollMs);
  }
  return nullptr;
}

bool ClickUntilExit(HANDLE setup, HWND page, const char* button) {
  for (int poll = 0; poll < kPolls / kPollsPerClick; ++poll) {
    if (IsWindowVisible(page)) Click(page, button);
    if (WaitForSingleObject(setup, kPollMs * kPollsPerClick) != WAIT_TIMEOUT) return true;
  }
  return false;
}

ProcessGuard::~ProcessGuard() {
  if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) TerminateProcess(process_, 1);
}

}  // namespace qex::wizard
