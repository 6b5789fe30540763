/*
 * Shows a grid in a top-level window of its own and runs a message loop until that window is
 * closed. The constructor creates the frame and fills its client area with the grid; RunModal
 * shows the form, pumps messages until WM_CLOSE sets closed_, and hides it again. RunOnFormThread
 * hands an operation to the thread that owns the window by sending a message, which HandleMessage
 * carries out.
 */
#include "framework/grid/win32/grid_form.h"

#include <utility>

#include "platform/win32/wide_text.h"

namespace framework::grid {
namespace {

constexpr int kGridId = 1;
constexpr int kFormLeft = 40;
constexpr int kFormTop = 40;
constexpr int kFormWidth = 760;
constexpr int kFormHeight = 560;
// Sent to the form with an operation (lparam) to run on its thread.
constexpr UINT kRunOperationMessage = WM_APP + 1;

}  // namespace

// When the window cannot be created, grid_ stays null. Messages can also arrive before the grid
// exists, so HandleMessage tests the pointer.
GridForm::GridForm(const std::string& caption, TGridView& view, TcxGridPopupMenu menu,
                   const TcxResourceStringsRepository* repository) {
  if (!CreateControl(L"QexGridForm", WS_OVERLAPPEDWINDOW, 0, nullptr,
                     RECT{kFormLeft, kFormTop, kFormLeft + kFormWidth, kFormTop + kFormHeight}, 0,
                     platform::ToWide(caption, CP_UTF8).c_str())) {
    return;
  }
  RECT client{};
  GetClientRect(Handle(), &client);
  grid_ =
      std::make_unique<GridWindow>(Handle(), kGridId, client, view, std::move(menu), repository);
}

void GridForm::RunModal() {
  // Cleared on each run, since the form is only hidden at the end and may be shown again.
  closed_ = false;
  ShowWindow(Handle(), SW_SHOW);
  SetFocus(grid_->ListWindow());
  MSG message{};
  while (!closed_) {
    // 0 means WM_QUIT and -1 an error; both end the loop.
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got <= 0) {
      // The thread is asked to end: the loop that waits for that hears it too.
      if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    // Gives the form dialog keys such as Tab. A message handled here must not be dispatched a
    // second time.
    if (IsDialogMessageW(Handle(), &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  ShowWindow(Handle(), SW_HIDE);
}

// Runs the operation directly on the window's own thread, otherwise sends it there. The send waits
// for the answer, so the pointer to the caller's function stays valid; the form's thread has to be
// processing messages. False means the window did not answer, for example because it no longer
// exists.
bool GridForm::RunOnFormThread(HWND window, const std::function<void()>& operation) {
  if (GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId()) {
    operation();
    return true;
  }
  return SendMessageW(window, kRunOperationMessage, 0, reinterpret_cast<LPARAM>(&operation)) != 0;
}

LRESULT GridForm::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SIZE:
      if (grid_ != nullptr) MoveWindow(grid_->Handle(), 0, 0, LOWORD(lparam), HIWORD(lparam), TRUE);
      return 0;
    case WM_SETFOCUS:
      if (grid_ != nullptr) SetFocus(grid_->ListWindow());
      return 0;
    case WM_CLOSE:
      // Only ends the loop: the base class is not called, so the window and its grid remain.
      closed_ = true;
      // A close sent from another thread is handled while the loop waits: wake it.
      PostMessageW(Handle(), WM_NULL, 0, 0);
      return 0;
    case kRunOperationMessage:
      (*reinterpret_cast<const std::function<void()>*>(lparam))();
      // A nonzero answer tells RunOnFormThread that the operation ran.
      return 1;
    default:
      return ControlWindow::HandleMessage(message, wparam, lparam);
  }
}

}  // namespace framework::grid
