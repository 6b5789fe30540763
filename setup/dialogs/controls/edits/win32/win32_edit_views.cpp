/*
 * Puts one-line edits, memos and rich edits into Win32 windows and keeps them in step with their
 * components. ApplyAll and ApplyProperty push properties into the window; an EN_CHANGE arriving at
 * Command brings the text back through TakeText and then tells the form. The Syncing flag stops
 * the first direction from setting off the second. The view objects hold no state of a particular
 * control, so one constant object serves all controls of its kind, chosen by Win32EditView. Memos
 * also report reaching their end and fit their scroll bars to their text.
 */
#include "setup/dialogs/controls/edits/win32/win32_edit_views.h"

#include <richedit.h>

#include <cstring>

#include "setup/dialogs/controls/control_binding.h"
#include "setup/dialogs/controls/edits/memo_scroll_bars.h"
#include "setup/dialogs/controls/edits/win32/win32_edit_window.h"
#include "setup/dialogs/controls/win32/win32_control_host.h"
#include "setup/dialogs/forms/lines_text.h"
#include "setup/dialogs/host/control_access.h"
#include "setup/dialogs/runtime/dialog_runtime.h"
#include "setup/text/scoped_flag.h"

namespace qex {

// Handles the properties common to these edits; derived views try their own first and fall back to
// this. False tells the caller that the property was not handled here.
bool EditWindowBase::ApplyProperty(Win32ControlHost&, Win32Control& control,
                                   const std::string& property) const {
  const TDialogComponent& c = *control.component;
  if (property == "ReadOnly") {
    SendMessageA(control.window, EM_SETREADONLY, BooleanProperty(c, "ReadOnly"), 0);
  } else if (property == "MaxLength") {
    const int length = IntegerProperty(c, "MaxLength");
    // An unset or negative length is sent as 0, which an edit control takes as its own largest
    // limit, not as room for no text.
    SendMessageA(control.window, EM_SETLIMITTEXT, length > 0 ? length : 0, 0);
  } else {
    return false;
  }
  return true;
}

// A change made while the flag is up comes from the program and is ignored. The inner block ends
// before Change is called, so the form reacts with the component already updated and the flag
// released.
void EditWindowBase::Command(Win32ControlHost& dialog, Win32Control& control, int code) const {
  if (code != EN_CHANGE || dialog.Syncing()) return;
  {
    const ScopedFlag syncing(dialog.Syncing());
    TakeText(dialog, control);
  }
  dialog.Form().Change(*control.component);
}

namespace {

// The control calls this repeatedly for the next piece of the document. The cookie points to a
// view of what is left, shortened by each call: 10000 bytes asked for in pieces of 4096 go out as
// 4096, 4096 and 1808. After that 0 bytes are given, which ends the stream.
DWORD CALLBACK StreamRichText(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* given) {
  auto* rest = reinterpret_cast<std::string_view*>(cookie);
  const size_t size = std::min(rest->size(), static_cast<size_t>(wanted));
  memcpy(buffer, rest->data(), size);
  rest->remove_prefix(size);
  *given = static_cast<LONG>(size);
  // Zero means no error; another value would abort the streaming.
  return 0;
}

// Declared ahead because MemoWindow's inline ApplyProperty calls both before their definitions.
void ShowScrollBars(HWND window, std::string_view scroll_bars);
void AllowRichEditScrollBars(HWND window, std::string_view scroll_bars);

// One-line edits.
class EditWindow : public EditWindowBase {
 public:
  Win32WindowCreation Creation(const TDialogComponent& c) const override {
    Win32WindowCreation creation{"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE,
                                 TextProperty(c, "Text")};
    // "#0" is the property's text for no password character.
    if (TextProperty(c, "PasswordChar") != "#0") creation.style |= ES_PASSWORD;
    return creation;
  }
  void ApplyAll(Win32ControlHost& dialog, Win32Control& control) const override {
    ApplyProperty(dialog, control, "MaxLength");
  }
  void Shown(Win32ControlHost& dialog, Win32Control& control) const override {
    if (WantsFolderAutoComplete(dialog.Form(), *control.component)) {
      dialog.EnableFolderAutoComplete(control.window);
    }
  }

 private:
  void TakeText(Win32ControlHost&, Win32Control& control) const override {
    control.component->SetPropertyText("Text", WindowText(control.window));
  }
};

// Memos, and rich edits that take an RTF document besides their lines. The hooked read-only
// one reports when it is scrolled to its end.
class MemoWindow : public EditWindowBase {
 public:
  explicit MemoWindow(bool rich) : rich_(rich) {}

  const Win32ControlView& Substitute(Win32ControlHost& dialog) const override;
  Win32WindowCreation Creation(const TDialogComponent& c) const override {
    Win32WindowCreation creation{rich_ ? RICHEDIT_CLASSA : "EDIT",
                                 WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN,
                                 WS_EX_CLIENTEDGE, ""};
    if (BooleanProperty(c, "ReadOnly")) creation.style |= ES_READONLY;
    // A multiline edit wraps its lines when it lacks the horizontal auto-scroll style, so word
    // wrap is chosen by leaving the style out.
    if (!BooleanProperty(c, "WordWrap")) creation.style |= ES_AUTOHSCROLL;
    const std::string scroll_bars = TextProperty(c, "ScrollBars");
    if (ShowsVerticalBar(scroll_bars)) creation.style |= WS_VSCROLL;
    if (ShowsHorizontalBar(scroll_bars)) creation.style |= WS_HSCROLL;
    return creation;
  }
  void ApplyAll(Win32ControlHost& dialog, Win32Control& control) const override {
    // A rich edit sends no EN_CHANGE until its event mask asks for it; without this, Command would
    // not see the user's typing.
    if (rich_) SendMessageA(control.window, EM_SETEVENTMASK, 0, ENM_CHANGE);
    // The limit goes in before the document, because a rich edit also applies it to RTF streamed
    // in.
    ApplyProperty(dialog, control, "MaxLength");
    ApplyProperty(dialog, control, "Lines");
    ApplyState(dialog, control);
  }
  bool ApplyProperty(Win32ControlHost& dialog, Win32Control& control,
                     const std::string& property) const override {
    TDialogComponent& c = *control.component;
    if (property == "Lines") {
      // Where an RTF document is set, the lines are left alone, since plain text would replace the
      // formatted one. The property still counts as handled.
      if (dialog.Form().State(c).RichText.empty()) {
        const std::string text = JoinLines(c.StringsProperty("Lines"), false);
        // Setting the same text again would needlessly move the caret and the scroll position back
        // to the start.
        if (WindowText(control.window) != text) SetWindowTextA(control.window, text.c_str());
      }
      return true;
    }
    if (property == "ScrollBars") {
      if (rich_) {
        AllowRichEditScrollBars(control.window, TextProperty(c, "ScrollBars"));
      } else {
        ShowScrollBars(control.window, TextProperty(c, "ScrollBars"));
      }
      return true;
    }
    if (property == "MaxLength" && rich_) {
      const int length = IntegerProperty(c, "MaxLength");
      // Here 0 would mean a limit of 64K characters, so no limit is sent as a very large number.
      SendMessageA(control.window, EM_EXLIMITTEXT, 0, length > 0 ? length : 0x7FFFFFFE);
      return true;
    }
    return EditWindowBase::ApplyProperty(dialog, control, property);
  }
  void ApplyState(Win32ControlHost& dialog, Win32Control& control) const override {
    const ControlState& state = dialog.Form().State(*control.component);
    if (!rich_ || state.RichText.empty()) return;
    std::string_view rest = state.RichText;
    // The stream holds a pointer to the local view; this works because EM_STREAMIN reads the whole
    // document before SendMessageA returns.
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&rest), 0, StreamRichText};
    SendMessageA(control.window, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&stream));
  }
  bool PaintsOwnColour() const override { return !rich_; }
  void AfterMessage(Win32ControlHost& dialog, Win32Control& control, UINT message) const override {
    // Keys, the bar and the wheel can each move the text, so the position is checked after any of
    // them.
    if (message == WM_KEYDOWN || message == WM_VSCROLL || message == WM_MOUSEWHEEL) {
      ScrollCheck(dialog, control);
    }
  }
  bool FitScrollBars(Win32ControlHost& dialog, Win32Control& control) const override;

 private:
  void TakeText(Win32ControlHost&, Win32Control& control) const override {
    control.component->SetStringsProperty("Lines", SplitLines(WindowText(control.window)));
  }
  static void ScrollCheck(Win32ControlHost& dialog, Win32Control& control) {
    TPoolTemplate& form = dialog.Form();
    TDialogComponent& c = *control.component;
    // Compared by address: just the form's two hooked components report their scrolling.
    if (&c != form.HookedMemo && &c != form.HookedRichEdit) return;
    if (IntegerProperty(c, "MaxLength") == kReadToEndLength) return;
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    GetScrollInfo(control.window, SB_VERT, &info);
    const int remaining = info.nMax - info.nPos;
    // With nMax 99 and a page of 20, position 80 leaves 19, which the page covers, so the end is
    // reached; position 79 leaves 20 and counts too. Where there is no scroll information the
    // zeroed fields also read as the end.
    if (remaining < 0 || static_cast<int>(info.nPage) >= remaining) form.ScrolledToEnd(c);
  }

  bool rich_;
};

// Defined before Substitute, which hands out kMemoWindow in place of the rich view.
const EditWindow kEditWindow{};
const MemoWindow kMemoWindow{false};
const MemoWindow kRichEditWindow{true};

// The rich edit library is loaded by the first dialog that has one; a plain memo stands in
// where it is missing.
const Win32ControlView& MemoWindow::Substitute(Win32ControlHost& dialog) const {
  if (rich_ && !dialog.LoadRichEdit()) return kMemoWindow;
  return *this;
}

void ShowScrollBars(HWND window, std::string_view scroll_bars) {
  ShowScrollBar(window, SB_HORZ, ShowsHorizontalBar(scroll_bars));
  ShowScrollBar(window, SB_VERT, ShowsVerticalBar(scroll_bars));
}

// Whether the window shows a vertical bar that scrolls: its scroll range, where the control has
// set one, larger than its page.
bool ShowsNeededVerticalBar(HWND window) {
  // Without the style no bar is shown, whatever range the control may have stored.
  if ((GetWindowLongA(window, GWL_STYLE) & WS_VSCROLL) == 0) return false;
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_RANGE | SIF_PAGE;
  // With no range or page to judge by, the visible bar itself is taken as the answer.
  if (!GetScrollInfo(window, SB_VERT, &info) || info.nPage == 0) return true;
  // Both ends of the range count: 0 to 99 is 100 units, which a page of 100 holds without
  // scrolling.
  return info.nMax - info.nMin + 1 > static_cast<int>(info.nPage);
}

// A rich edit shows an allowed bar only while its text needs it.
void AllowRichEditScrollBars(HWND window, std::string_view scroll_bars) {
  SendMessageA(window, EM_SHOWSCROLLBAR, SB_HORZ, ShowsHorizontalBar(scroll_bars));
  SendMessageA(window, EM_SHOWSCROLLBAR, SB_VERT, ShowsVerticalBar(scroll_bars));
}

// A memo gets the scroll bars its text needs, as measured with the control's font: the client
// area is measured with both bars shown, then the bars the memo had are shown again. A rich
// edit's text (its own fonts and pictures) is measured by the control itself: the vertical bar
// it shows is the one its text needs.
bool MemoWindow::FitScrollBars(Win32ControlHost& dialog, Win32Control& control) const {
  TDialogComponent& memo = *control.component;
  HWND window = control.window;
  platform::Ui& ui = *dialog.Form().Runtime().ctx.seams.ui;
  if (rich_) {
    AllowRichEditScrollBars(window, TextProperty(memo, "ScrollBars"));
    // Lets pending messages run so that the control can update its bars before they are read.
    ui.ProcessMessages();
    return ShowsNeededVerticalBar(window);
  }
  HDC dc = GetDC(window);
  // A fresh device context has the system font, so the control's font must be selected to measure
  // with it; the old one is put back before the release.
  HGDIOBJ old = SelectObject(dc, control.font);
  static constexpr char kSample[] =
      "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  SIZE extent{};
  GetTextExtentPoint32A(dc, kSample, 62, &extent);
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  MemoTextMeasure measure;
  // The average over the 62 sample characters, kept as a fraction: a width of 403 pixels gives
  // 6.5. Rounding here would add up over a long line.
  measure.CharWidth = extent.cx / 62.0;
  measure.CharHeight = extent.cy;
  measure.WordWrap = BooleanProperty(memo, "WordWrap");
  for (const std::string& line : memo.StringsProperty("Lines")) {
    measure.LongestLine = std::max(measure.LongestLine, line.size());
  }
  const std::string before = TextProperty(memo, "ScrollBars");
  // Both bars leave the smallest client area, so text that fits it still fits whichever bars are
  // shown in the end.
  ShowScrollBar(window, SB_BOTH, TRUE);
  ui.ProcessMessages();
  RECT client{};
  GetClientRect(window, &client);
  measure.ClientWidth = client.right;
  measure.ClientHeight = client.bottom;
  ShowScrollBars(window, before);
  ui.ProcessMessages();
  // Counted once the former bars are back, since under word wrap the control counts wrapped lines
  // and their number depends on the width.
  measure.LineCount = static_cast<int>(SendMessageA(window, EM_GETLINECOUNT, 0, 0));
  const std::string after = FittedScrollBars(before, measure);
  if (after != before) {
    SetProperty(memo, "ScrollBars", after);
  }
  ui.ProcessMessages();
  // Reports the need to scroll even where the bars did not change.
  return NeedsVerticalScrolling(measure);
}

}  // namespace

// Returns a shared constant view, not to be deleted by the caller, or null for a kind of control
// that is no edit.
const Win32ControlView* Win32EditView(ControlView view) {
  switch (view) {
    case ControlView::kEdit:
      return &kEditWindow;
    case ControlView::kMaskEdit:
      return &Win32MaskEditView();
    case ControlView::kMemo:
      return &kMemoWindow;
    case ControlView::kRichEdit:
      return &kRichEditWindow;
    default:
      return nullptr;
  }
}

}  // namespace qex
