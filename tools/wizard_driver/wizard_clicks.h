#pragma once

#include <windows.h>

#include <string>

namespace qex::wizard {

// Helpers that drive a setup's wizard from another process the way a user would: find its pages
// by caption, click their buttons and wait for the page that follows.

// The setup's visible wizard page with this caption, or null.
HWND VisiblePage(DWORD setup, const std::string& caption);

// The visible page with this caption, waiting up to 30 seconds for it; null when it never shows.
HWND WaitForPage(DWORD setup, const std::string& caption);

// The page's button with this caption, or null.
HWND PageButton(HWND page, const char* caption);

// The page's first edit control (the licence text, the destination folder), or null.
HWND PageEdit(HWND page);

// Clicks the button and waits up to 30 seconds for the clicked page to go and the page with
// `next_caption` to show; null when that does not happen. A click that comes while the page is
// still being set up for its wait is lost, as a user's would be; like a user, this clicks again
// every two seconds while the page stays on screen.
HWND ClickAndWaitFor(DWORD setup, HWND page, const char* button, const std::string& next_caption);

// Clicks the button (again every two seconds while the page is on screen) until the setup ends,
// for up to 30 seconds; false when it is still running then.
bool ClickUntilExit(HANDLE setup, HWND page, const char* button);

// Ends the setup when the driving stops early, so no setup is left waiting for clicks.
class ProcessGuard {
 public:
  explicit ProcessGuard(HANDLE process) : process_(process) {}
  ProcessGuard(const ProcessGuard&) = delete;
  ProcessGuard& operator=(const ProcessGuard&) = delete;
  ~ProcessGuard();

 private:
  HANDLE process_;
};

}  // namespace qex::wizard
