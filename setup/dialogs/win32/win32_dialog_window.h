#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "setup/dialogs/dialog_display.h"
#include "setup/dialogs/pool_template.h"
#include "setup/dialogs/win32/win32_pictures.h"

// A tree view item (HTREEITEM) as the common controls declare it.
struct _TREEITEM;

namespace qex {

class Win32DialogDisplay;

// The window of one host form and a control for every visual component of its model. Model
// changes reach the windows through the form's change callbacks; what the user does is written
// back into the model and reported to the host form's event entry points.
class Win32DialogWindow : public DialogWindow {
 public:
  Win32DialogWindow(TPoolTemplate& form, Win32DialogDisplay& display);
  Win32DialogWindow(const Win32DialogWindow&) = delete;
  Win32DialogWindow& operator=(const Win32DialogWindow&) = delete;
  ~Win32DialogWindow() override;

  platform::WindowHandle Handle() override;
  bool Exists() override;
  void Recreate() override;
  void Show() override;
  void Hide() override;
  bool IsVisible() override;
  bool FocusControl(TDialogComponent& control) override;
  bool FitMemoScrollBars(TDialogComponent& memo) override;
  FeatureMenuAction ShowFeatureMenu(TDialogComponent& tree, bool at_cursor) override;

  // The window is the top-level window of a dialog.
  static bool IsDialogWindow(HWND window);
  // The control window of a component; nullptr when it has none.
  HWND ControlWindow(const TDialogComponent& control) const;

 private:
  struct Control {
    TDialogComponent* component = nullptr;
    HWND window = nullptr;
    std::string kind;
    // Tree view items in the order of a depth-first walk, with their child-index paths.
    std::vector<std::pair<_TREEITEM*, std::vector<size_t>>> tree_items;
    GdiBitmap bitmap;
    HFONT font = nullptr;
  };

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK ControlProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                      UINT_PTR id, DWORD_PTR data);
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT HandleControlMessage(Control& control, HWND window, UINT message, WPARAM wparam,
                               LPARAM lparam);

  void Create();
  void Destroy();
  void CreateControl(TDialogComponent& component);
  void ApplyAll(Control& control);
  void ApplyProperty(Control& control, const std::string& property);
  void ApplyState(Control& control);
  void FillTree(Control& control);
  void LoadPicture(Control& control);
  void OnPropertyChanged(TDialogComponent& component, const std::string& property);
  void OnStateChanged(TDialogComponent& component);
  void Command(Control& control, int code);
  // True when the notification was handled and the control's own handling is to be skipped.
  bool Notify(Control& control, const NMHDR& header);
  void ScrollCheck(Control& control);
  void SyncMetaTimer();
  void ApplyGlassFrame();
  void PaintGlass(HDC dc);
  bool EffectiveVisible(const TDialogComponent& component) const;
  POINT AbsolutePosition(const TDialogComponent& component) const;
  HFONT FontOf(const TDialogComponent& component);
  HBRUSH Brush(COLORREF colour);
  COLORREF BackgroundOf(const TDialogComponent& component) const;
  Control* Find(const TDialogComponent& component);
  Control* Find(HWND window);

  TPoolTemplate& form_;
  Win32DialogDisplay& display_;
  HWND window_ = nullptr;
  std::vector<std::unique_ptr<Control>> controls_;
  std::map<COLORREF, HBRUSH> brushes_;
  std::map<std::string, HFONT> fonts_;
  // Set while the view writes the model or a control itself, so the echo is ignored.
  bool syncing_ = false;
  bool meta_timer_set_ = false;
};

}  // namespace qex
