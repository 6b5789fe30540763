#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <memory>
#include <vector>

#include "platform/win32/lazy_library.h"

namespace qex {

class TDialogComponent;
class TPoolTemplate;
struct Win32Control;

// What a control's view may ask of the dialog window that holds its control: the host form and
// its window, the other controls, the shared drawing objects and the system libraries that the
// dialogs load once for all their windows. The dialog window implements it; the views never see
// the window's own type.
class Win32ControlHost {
 public:
  virtual ~Win32ControlHost() = default;

  virtual TPoolTemplate& Form() = 0;
  // The dialog's top-level window.
  virtual HWND Window() const = 0;
  virtual const std::vector<std::unique_ptr<Win32Control>>& Controls() const = 0;
  // Raised while a view writes the model or a control itself, so the echo is ignored.
  virtual bool& Syncing() = 0;
  // A solid brush of the colour, kept by the dialog window.
  virtual HBRUSH Brush(COLORREF colour) = 0;
  // The colour behind the component: its own, or its container's while it takes its parent's.
  virtual COLORREF BackgroundOf(const TDialogComponent& component) = 0;
  // Starts or stops the meta-refresh timer as the form asks.
  virtual void SyncMetaTimer() = 0;
  // Moves and sizes the control's window to the control's bounds.
  virtual void PlaceControl(Win32Control& control) = 0;

  // Loads the rich edit library when it is not yet; true when rich edit controls are available.
  virtual bool LoadRichEdit() = 0;
  // File-system folder completion for an edit, when the shell offers it.
  virtual void EnableFolderAutoComplete(HWND edit) = 0;
  // The visual-styles library (uxtheme.dll, from the system folder when first used).
  virtual platform::LazyLibrary& ThemeLibrary() = 0;
  // The images of the feature trees and their install-state menu, shared by every dialog;
  // nullptr when they cannot be made.
  virtual HIMAGELIST FeatureImageList() = 0;
};

}  // namespace qex
