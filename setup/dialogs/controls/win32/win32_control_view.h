#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "setup/dialogs/controls/control_class.h"
#include "setup/dialogs/controls/trees/feature_tree.h"
#include "setup/dialogs/controls/win32/win32_pictures.h"

// A tree view item (HTREEITEM) as the common controls declare it.
struct _TREEITEM;

namespace qex {

class Win32ControlView;
class Win32ControlHost;

// What a view keeps for one of its windows beyond what every control has (a button's hot
// look, its pictures).
class Win32ControlExtra {
 public:
  virtual ~Win32ControlExtra() = default;
};

// One control window of a dialog and what its view keeps beside it.
struct Win32Control {
  TDialogComponent* component = nullptr;
  HWND window = nullptr;
  const Win32ControlView* view = nullptr;
  // Tree view items in the order of a depth-first walk, with their child-index paths.
  std::vector<std::pair<_TREEITEM*, std::vector<size_t>>> tree_items;
  GdiBitmap bitmap;
  HFONT font = nullptr;
  std::unique_ptr<Win32ControlExtra> extra;
};

// The window a view creates: its class, styles and first text. The dialog window adds the
// child, visibility and enabled styles, places it and gives it its font.
struct Win32WindowCreation {
  const char* window_class = "STATIC";
  DWORD style = 0;
  DWORD ex_style = 0;
  std::string text;
};

// The Win32 view of a control class: the window it creates, how the model's properties and
// run-time state reach that window, and how the window's commands and notifications reach the
// model. The dialog window routes messages to the view of the control they concern.
class Win32ControlView {
 public:
  virtual ~Win32ControlView() = default;

  // The view that stands in where this one's window class is missing (a plain memo for a
  // rich edit without its library); itself by default.
  virtual const Win32ControlView& Substitute(Win32ControlHost&) const { return *this; }
  virtual Win32WindowCreation Creation(const TDialogComponent& c) const = 0;
  // The window's height beyond the control's (a combo box's drop-down list).
  virtual int ExtraHeight() const { return 0; }
  // Lies below the controls placed on it.
  virtual bool IsContainer() const { return false; }

  // Once the window exists: every property the view shows, then the state.
  virtual void ApplyAll(Win32ControlHost& dialog, Win32Control& control) const {
    ApplyState(dialog, control);
  }
  // True when the view showed the property; the dialog window shows the others (text,
  // Enabled, Visible, bounds, font, colours).
  virtual bool ApplyProperty(Win32ControlHost&, Win32Control&, const std::string&) const {
    return false;
  }
  virtual void ApplyState(Win32ControlHost&, Win32Control&) const {}

  // A WM_COMMAND notification code from the control.
  virtual void Command(Win32ControlHost&, Win32Control&, int) const {}
  // A WM_NOTIFY from the control; true skips the control's own handling.
  virtual bool Notify(Win32ControlHost&, Win32Control&, const NMHDR&) const { return false; }
  // WM_HSCROLL or WM_VSCROLL from the control.
  virtual void Scrolled(Win32ControlHost&, Win32Control&) const {}
  // A message sent to the control, before its own handling: true when the view handled it
  // instead, with the message's result in `result`.
  virtual bool HandleMessage(Win32ControlHost&, Win32Control&, UINT, WPARAM, LPARAM,
                             LRESULT&) const {
    return false;
  }
  // Around the control's own handling of a message sent to it.
  virtual void BeforeMessage(Win32ControlHost&, Win32Control&, UINT) const {}
  virtual void AfterMessage(Win32ControlHost&, Win32Control&, UINT) const {}
  // WM_DRAWITEM of an owner-drawn control.
  virtual void DrawItem(Win32ControlHost&, Win32Control&, const DRAWITEMSTRUCT&) const {}
  // Painted in its own Color (edits); other controls in their parent's background.
  virtual bool PaintsOwnColour() const { return false; }
  // The dialog window was shown.
  virtual void Shown(Win32ControlHost&, Win32Control&) const {}
  // Memos: scroll bars shown as the text needs them; true when the vertical one is.
  virtual bool FitScrollBars(Win32ControlHost&, Win32Control&) const { return false; }
  // The feature tree's menu, at the cursor or at the selected node.
  virtual FeatureMenuAction ShowFeatureMenu(Win32ControlHost&, Win32Control&, bool) const {
    return FeatureMenuAction::kNone;
  }
};

// The view of a control class; nullptr for classes without a window.
const Win32ControlView* Win32ViewOf(ControlView view);

// The window's text (ANSI).
std::string WindowText(HWND window);
// A colour of the model (a system colour index with the top byte set) as GDI takes it.
COLORREF ToColorRef(int32_t colour, COLORREF fallback);

}  // namespace qex
