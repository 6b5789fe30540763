#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "setup/dialogs/controls/win32/win32_control_host.h"
#include "setup/dialogs/controls/win32/win32_control_view.h"
#include "setup/dialogs/host/dialog_display.h"
#include "setup/dialogs/host/pool_template.h"
#include "setup/dialogs/host/win32/win32_dialog_layout.h"

namespace qex {

class Win32DialogDisplay;

// The window of one host form and a control for every visual component of its model, each
// shown by the view of its control class. The window keeps its own life, routes messages to
// the views and paints the glass frame. Model changes reach the windows through the form's
// change callbacks; what the user does is written back into the model and reported to the
// host form's event entry points.
class Win32DialogWindow : public DialogWindow, public Win32ControlHost {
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
  void StartWindowMove() override;

  // The window is the top-level window of a dialog.
  static bool IsDialogWindow(HWND window);
  // The control window of a component; nullptr when it has none.
  HWND ControlWindow(const TDialogComponent& control) const;

  // What the controls' views use.
  TPoolTemplate& Form() override { return form_; }
  HWND Window() const override { return window_; }
  const std::vector<std::unique_ptr<Win32Control>>& Controls() const override { return controls_; }
  bool& Syncing() override { return syncing_; }
  HBRUSH Brush(COLORREF colour) override;
  COLORREF BackgroundOf(const TDialogComponent& component) override;
  void SyncMetaTimer() override;
  void PlaceControl(Win32Control& control) override;
  bool LoadRichEdit() override;
  void EnableFolderAutoComplete(HWND edit) override;
  platform::LazyLibrary& ThemeLibrary() override;
  HIMAGELIST FeatureImageList() override;

 private:
  // The progress tick's and the meta refresh's timers; the system menu's About entry.
  static constexpr UINT_PTR kTimer1 = 1;
  static constexpr UINT_PTR kMetaTimer = 2;
  static constexpr UINT kAboutCommand = 1025;

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK ControlProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                      UINT_PTR id, DWORD_PTR data);
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT HandleControlMessage(Win32Control& control, HWND window, UINT message, WPARAM wparam,
                               LPARAM lparam);
  LRESULT ControlColour(HDC dc, Win32Control& control);
  // Desktop composition is on.
  bool Composition();
  // The form's colour over the client area and its glass frame.
  void PaintBackground(HDC dc);
  // A double-buffered control's WM_PAINT: its erase and paint go to an off-screen buffer.
  void PaintControlBuffered(HWND window);
  void Shown();
  // Shows or hides every control as its own and its containers' visibility say.
  void ApplyVisibility();

  void Create();
  void Destroy();
  void CreateControl(TDialogComponent& component);
  void ApplyProperty(Win32Control& control, const std::string& property);
  void OnPropertyChanged(TDialogComponent& component, const std::string& property);
  void OnFormPropertyChanged(const std::string& property);
  void OnStateChanged(TDialogComponent& component);
  // The window's bounds in the dialog's client area.
  RECT ControlBounds(const Win32ControlView& view, const TDialogComponent& component);
  Win32Control* Find(const TDialogComponent& component);
  Win32Control* Find(HWND window);

  TPoolTemplate& form_;
  Win32DialogDisplay& display_;
  HWND window_ = nullptr;
  std::vector<std::unique_ptr<Win32Control>> controls_;
  GdiCache gdi_;
  // The About item's picture, as long as the window's menu shows it.
  GdiBitmap about_picture_;
  bool syncing_ = false;
  bool meta_timer_set_ = false;
};

}  // namespace qex
