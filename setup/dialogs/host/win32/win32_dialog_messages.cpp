// The dialog window's message routing: its own messages, and those of its controls to their
// views.
#include <commctrl.h>

#include "platform/taskbar.h"
#include "platform/win32/common_controls.h"
#include "platform/win32/system_function.h"
#include "setup/debug_log/debug_log.h"
#include "setup/dialogs/host/control_access.h"
#include "setup/dialogs/host/win32/win32_buffered_paint.h"
#include "setup/dialogs/host/win32/win32_dialog_display.h"
#include "setup/dialogs/host/win32/win32_dialog_window.h"
#include "setup/dialogs/host/win32/win32_glass_frame.h"
#include "setup/dialogs/runtime/dialog_runtime.h"
#include "setup/text/scoped_flag.h"

namespace qex {

// ---- Window procedures --------------------------------------------------------------------------

LRESULT CALLBACK Win32DialogWindow::WindowProc(HWND window, UINT message, WPARAM wparam,
                                               LPARAM lparam) {
  // The object comes in as the last argument of CreateWindowExA in Create and is kept in the
  // window's user data. window_ is set here and not only from that call's result, since messages
  // such as WM_CREATE arrive while the call is still running and HandleMessage works through
  // window_.
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lparam);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    static_cast<Win32DialogWindow*>(create->lpCreateParams)->window_ = window;
  }
  auto* self = reinterpret_cast<Win32DialogWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  // Two kinds of message fall through to the default procedure: those sent before WM_NCCREATE,
  // which find no object yet, and those sent after window_ was cleared. Destroy clears it before
  // DestroyWindow, so the WM_DESTROY case below runs only when someone else destroys the window.
  if (self == nullptr || self->window_ != window) {
    return DefWindowProcA(window, message, wparam, lparam);
  }
  // An exception must not travel through the system's message dispatch, so it ends here as a line
  // in the log and the message is answered with 0.
  try {
    return self->HandleMessage(message, wparam, lparam);
  } catch (const std::exception& error) {
    self->form_.Runtime().ctx.Log.Write(std::string("Dialog ") + self->form_.Hint() + ": " +
                                        error.what());
    return 0;
  }
}

// Runs in front of each control's own procedure. The data is the dialog window that CreateControl
// passed to SetSubclass; a window not yet, or no longer, listed in controls_ keeps its default
// behaviour.
LRESULT CALLBACK Win32DialogWindow::ControlProc(HWND window, UINT message, WPARAM wparam,
                                                LPARAM lparam, UINT_PTR, DWORD_PTR data) {
  auto* self = reinterpret_cast<Win32DialogWindow*>(data);
  Win32Control* control = self->Find(window);
  if (control == nullptr) return platform::DefaultSubclassProc(window, message, wparam, lparam);
  try {
    return self->HandleControlMessage(*control, window, message, wparam, lparam);
  } catch (const std::exception& error) {
    self->form_.Runtime().ctx.Log.Write(std::string("Dialog ") + self->form_.Hint() + ": " +
                                        error.what());
    return 0;
  }
}

// A control's message passes several stations, and each may end the way: the form's mouse
// handling, the buffered painting, then the view's HandleMessage. Only what all of them let pass
// reaches the control itself, framed by the view's BeforeMessage and AfterMessage.
LRESULT Win32DialogWindow::HandleControlMessage(Win32Control& control, HWND window, UINT message,
                                                WPARAM wparam, LPARAM lparam) {
  // The last message a window gets. The subclass is taken off with the same procedure and id 1
  // that CreateControl set it with; another id would leave it in place.
  if (message == WM_NCDESTROY) {
    platform::RemoveSubclass(window, ControlProc, 1);
    return platform::DefaultSubclassProc(window, message, wparam, lparam);
  }
  TDialogComponent& component = *control.component;
  if (message == WM_LBUTTONDOWN) {
    // The coordinates are signed 16-bit values: without the cast to short, 0xFFFB would read as
    // 65531 instead of -5. They are then mapped from the control to the dialog's client area, the
    // same terms in which the form's own WM_LBUTTONDOWN reports a press.
    POINT at{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
    MapWindowPoints(window, window_, &at, 1);
    // A press that moves the window is no press on the control.
    if (form_.MouseDown(component, at.x, at.y)) return 0;
  }
  if (form_.State(component).DoubleBuffered) {
    // The erase that BeginPaint asks for is left out: the buffer's own erase paints over it.
    if (message == WM_ERASEBKGND && wparam != static_cast<WPARAM>(lparam)) return 1;
    // A paint message with a device context in wparam is the one PaintControlBuffered sends. It
    // must go on to the control, for buffering it again would call this branch without end.
    if (message == WM_PAINT && wparam == 0) {
      PaintControlBuffered(window);
      return 0;
    }
  }
  // A view that returns true has dealt with the message completely, and the control never sees it.
  // The meta timer is brought in line on this way out too, as the view may have changed what the
  // form wants.
  if (LRESULT handled = 0;
      control.view->HandleMessage(*this, control, message, wparam, lparam, handled)) {
    SyncMetaTimer();
    return handled;
  }
  control.view->BeforeMessage(*this, control, message);
  const LRESULT result = platform::DefaultSubclassProc(window, message, wparam, lparam);
  // The form hears of the key after the control has handled it, so it finds the control's state as
  // the key left it.
  if (message == WM_KEYUP) form_.KeyUp(component, static_cast<int>(wparam));
  control.view->AfterMessage(*this, control, message);
  SyncMetaTimer();
  return result;
}

bool Win32DialogWindow::Composition() {
  // When the system gives no answer, composition counts as off.
  return form_.Runtime().ctx.seams.system_info->DwmCompositionEnabled().value_or(false);
}

void Win32DialogWindow::PaintControlBuffered(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  // The control erases and paints into the buffer as into a window: the erase message carries
  // the buffer twice, the mark of an erase into memory.
  PaintBuffered(window, dc, paint.rcPaint, ThemeLibrary(), Composition(), true,
                [window](HDC buffer) {
                  // Both messages go through ControlProc again. The erase passes the check there
                  // because wparam equals lparam, and the paint because its wparam is not 0.
                  SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(buffer),
                               reinterpret_cast<LPARAM>(buffer));
                  SendMessageA(window, WM_PAINT, reinterpret_cast<WPARAM>(buffer), 0);
                });
  EndPaint(window, &paint);
}

// The order matters: the form's colour fills the whole client area first, then the glass is
// painted over its part of it.
void Win32DialogWindow::PaintBackground(HDC dc) {
  RECT client{};
  GetClientRect(window_, &client);
  FillRect(dc, &client,
           Brush(ToColorRef(NamedIntegerProperty(form_.Form().Form(), "Color"),
                            GetSysColor(COLOR_BTNFACE))));
  PaintGlassFrame(form_, display_, window_, dc, gdi_);
}

// Edit-like controls in their own colour, others in their parent's background.
LRESULT Win32DialogWindow::ControlColour(HDC dc, Win32Control& control) {
  const TDialogComponent& c = *control.component;
  SetTextColor(dc,
               ToColorRef(NamedIntegerProperty(c, "Font.Color"), GetSysColor(COLOR_WINDOWTEXT)));
  const COLORREF colour =
      control.view->PaintsOwnColour()
          ? ToColorRef(NamedIntegerProperty(c, "Color"), GetSysColor(COLOR_WINDOW))
          : BackgroundOf(c);
  SetBkColor(dc, colour);
  // The system paints with this brush after the return and does not delete it, so it has to come
  // from gdi_ and not be a local one.
  return reinterpret_cast<LRESULT>(Brush(colour));
}

// Called from WM_SHOWWINDOW, so it runs inside ShowWindow. FormShow goes first: the glass and
// caption steps read the form's properties afterwards and take in what it changed. The views are
// told last.
void Win32DialogWindow::Shown() {
  RunContext& ctx = form_.Runtime().ctx;
  if (IsWindows7OrLater(ctx)) {
    // Commands from the taskbar's thumb-bar buttons reach the window also when elevated.
    using FilterFunction = BOOL(WINAPI*)(HWND, UINT, DWORD, void*);
    constexpr DWORD kAllow = 1;
    // Looked up at run time, so the program does not depend on user32.dll having the function;
    // without it the step is skipped.
    if (auto filter =
            platform::SystemFunction<FilterFunction>("user32.dll", "ChangeWindowMessageFilterEx")) {
      filter(window_, WM_COMMAND, kAllow, nullptr);
    }
  }
  form_.FormShow();
  ExtendGlassFrame(form_, display_, window_);
  const TDialogComponent& model = form_.Form().Form();
  // The caption goes only when glass takes its place and themes are active. With
  // GlassFrame.Enabled but Top = 0 and no SheetOfGlass it stays.
  if (BooleanProperty(model, "GlassFrame.Enabled") &&
      (IntegerProperty(model, "GlassFrame.Top") > 0 ||
       BooleanProperty(model, "GlassFrame.SheetOfGlass")) &&
      display_.ThemesActive()) {
    display_.HideFrameCaption(window_);
  }
  for (const auto& control : controls_) {
    if (control->window) control->view->Shown(*this, *control);
  }
  SyncMetaTimer();
}

// A case that returns has answered the message; one that breaks still hands it to the default
// procedure at the end.
LRESULT Win32DialogWindow::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      // Only a message without a control handle can come from the thumb bar. A menu command has
      // lparam 0 too, but 0 in the high word, so it passes this test by and then finds no control.
      if (lparam == 0 && HIWORD(wparam) == platform::kThumbButtonClicked) {
        // The taskbar's thumb-bar button shows the About box, as the system menu's entry.
        form_.ShowAbout();
        return 0;
      }
      if (Win32Control* control = Find(reinterpret_cast<HWND>(lparam))) {
        control->view->Command(*this, *control, HIWORD(wparam));
        SyncMetaTimer();
      }
      return 0;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lparam);
      LRESULT handled = 0;
      if (Win32Control* control = Find(header->hwndFrom)) {
        // While syncing_ is set the window is being brought in line with the model, and a
        // notification caused by that is not to be taken for the user's input.
        if (!syncing_) handled = control->view->Notify(*this, *control, *header) ? TRUE : 0;
        SyncMetaTimer();
      }
      return handled;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
      if (Win32Control* control = Find(reinterpret_cast<HWND>(lparam))) {
        control->view->Scrolled(*this, *control);
      }
      return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      Win32Control* control = Find(reinterpret_cast<HWND>(lparam));
      // A window that is not in controls_ gets the system's default colours.
      if (control == nullptr) break;
      return ControlColour(reinterpret_cast<HDC>(wparam), *control);
    }
    case WM_DRAWITEM: {
      const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
      if (Win32Control* control = Find(draw->hwndItem)) {
        control->view->DrawItem(*this, *control, *draw);
      }
      return TRUE;
    }
    case WM_ERASEBKGND: {
      // A double-buffered form erases in its buffer.
      if (BooleanProperty(form_.Form().Form(), "DoubleBuffered")) return 1;
      RECT client{};
      GetClientRect(window_, &client);
      FillRect(reinterpret_cast<HDC>(wparam), &client,
               Brush(ToColorRef(NamedIntegerProperty(form_.Form().Form(), "Color"),
                                GetSysColor(COLOR_BTNFACE))));
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window_, &paint);
      if (BooleanProperty(form_.Form().Form(), "DoubleBuffered")) {
        // Glass stays as the frame paints it (black under composition lets the glass through).
        PaintBuffered(window_, dc, paint.rcPaint, ThemeLibrary(), Composition(), false,
                      [this](HDC buffer) {
                        // This comes back to the WM_PRINTCLIENT case below, which paints colour
                        // and glass into the buffer.
                        SendMessageA(window_, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(buffer),
                                     PRF_CLIENT | PRF_ERASEBKGND);
                      });
      } else {
        // Without the buffer WM_ERASEBKGND has already filled in the form's colour, so only the
        // glass is left to paint.
        PaintGlassFrame(form_, display_, window_, dc, gdi_);
      }
      EndPaint(window_, &paint);
      return 0;
    }
    case WM_PRINTCLIENT:
      // The whole background: into the form's buffer, or behind a control that asks for its
      // parent's background.
      PaintBackground(reinterpret_cast<HDC>(wparam));
      return 0;
    case WM_TIMER:
      // Create starts this timer whether or not the form wants it; ticks are dropped while
      // Timer1Enabled is off.
      if (wparam == kTimer1 && form_.Timer1Enabled) {
        form_.Timer1Timer();
      } else if (wparam == kMetaTimer) {
        // The meta timer fires once per setting. It is stopped and its flag cleared before the
        // form's handler runs, so that SyncMetaTimer can set it afresh with the current interval;
        // with the flag still set it would take the timer as running.
        KillTimer(window_, kMetaTimer);
        meta_timer_set_ = false;
        form_.MetaTimerTimer();
        SyncMetaTimer();
      }
      return 0;
    case WM_CLOSE:
      // Closing only hides the window. The default procedure would destroy it, so the message does
      // not go there.
      if (form_.FormCloseQuery()) Hide();
      return 0;
    case WM_SYSCOMMAND:
      if (wparam == kAboutCommand) {
        form_.ShowAbout();
        return 0;
      }
      // The system uses the low four bits of the command itself: 0xF023 masked gives 0xF020,
      // SC_MINIMIZE. The default procedure runs first, so FormMinimized finds the window already
      // minimised.
      if ((wparam & 0xFFF0) == SC_MINIMIZE) {
        const LRESULT result = DefWindowProcA(window_, message, wparam, lparam);
        form_.FormMinimized();
        return result;
      }
      break;
    case WM_LBUTTONDOWN:
      if (form_.MouseDown(form_.Form().Form(), static_cast<short>(LOWORD(lparam)),
                          static_cast<short>(HIWORD(lparam)))) {
        return 0;
      }
      break;
    case WM_NCHITTEST: {
      const LRESULT hit = DefWindowProcA(window_, message, wparam, lparam);
      // Borders and caption keep their meaning. A point of the client area that lies on glass is
      // reported as caption, which lets the user drag the window by it; the point comes in screen
      // coordinates and is converted first.
      if (hit != HTCLIENT) return hit;
      POINT point{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
      ScreenToClient(window_, &point);
      return form_.OnGlass(point.x, point.y) ? HTCAPTION : hit;
    }
    case WM_DWMCOMPOSITIONCHANGED:
      // The frame has to be extended again when composition is switched, and the whole window
      // repainted, since glass is painted differently with and without it.
      ExtendGlassFrame(form_, display_, window_);
      InvalidateRect(window_, nullptr, TRUE);
      break;
    case WM_ACTIVATE:
      form_.SetWindowIsActive(LOWORD(wparam) != WA_INACTIVE);
      // The glass takes the colour of an active or inactive caption, and the controls on it too.
      RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
      break;
    case WM_MOVE:
      // A move that came from the model must not be written back to it, and a minimised window
      // reports a place off the screen that would overwrite the real one.
      if (!syncing_ && !IsIconic(window_)) {
        // Both edges are read before the first write: setting Left may move the window through
        // OnFormPropertyChanged while Top still has its old value. The flag makes the WM_MOVE of
        // such a step count for nothing.
        RECT bounds{};
        GetWindowRect(window_, &bounds);
        const ScopedFlag syncing(syncing_);
        SetIntegerProperty(form_.Form().Form(), "Left", bounds.left);
        SetIntegerProperty(form_.Form().Form(), "Top", bounds.top);
      }
      return 0;
    case WM_SHOWWINDOW:
      if (wparam) Shown();
      break;
    case WM_DESTROY:
      // Destroyed from outside the runtime: the form has no window any more.
      for (const auto& control : controls_) control->window = nullptr;
      // With window_ cleared the remaining messages take the default way in WindowProc, and Exists
      // reports false. The entries in controls_ stay until Destroy, with null handles that
      // Find(HWND) never matches.
      window_ = nullptr;
      return 0;
    default:
      break;
  }
  return DefWindowProcA(window_, message, wparam, lparam);
}

}  // namespace qex
