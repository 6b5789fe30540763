#pragma once

#include <windows.h>

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/win32/tray/sx_balloon_layout.h"

namespace platform {

class TSxTrayIcon;
class TSxBalloonClientForm;

// The balloon's icon: none, the three pictures, or the program's own icon.
enum class TSxTrayIconInfoFlags { niifError, niifInfo, niifNone, niifWarning, niifApplication };

// A window of the balloon family: the balloon itself or custom content inside it.
class TSxBalloonCustomForm {
 public:
  virtual ~TSxBalloonCustomForm() = default;
  HWND Handle() const { return window_; }

 protected:
  HWND window_ = nullptr;
};

// Makes the custom content of a balloon, with the balloon as its owner. An empty function stands
// for no custom content (DefaultBalloonClientFormClass).
using TSxBalloonClientFormClass =
    std::function<std::unique_ptr<TSxBalloonClientForm>(TSxBalloonCustomForm* owner)>;

// Base of custom balloon content: a child window of the balloon at the text's left, in the
// balloon's colour; Escape closes the balloon. Derived classes give its size and controls.
class TSxBalloonClientForm : public TSxBalloonCustomForm {
 public:
  // Raises std::invalid_argument unless the owner is a balloon window.
  explicit TSxBalloonClientForm(TSxBalloonCustomForm* owner);
  ~TSxBalloonClientForm() override;

  virtual SIZE ContentSize() const = 0;
  // The content takes the focus when the balloon shows (its controls keep their tab stops).
  virtual bool WantsFocus() const { return false; }
  // Creates the content's controls inside `window`.
  virtual void CreateControls(HWND window) {}

  // Made by the balloon once its place is known.
  void Create(HWND balloon, POINT position, int width);

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  HWND balloon_ = nullptr;
};

// Where a balloon points to: a tray icon, a window, or a rectangle on the screen; none of them
// for the corner of the work area.
struct BalloonAnchor {
  TSxTrayIcon* tray = nullptr;
  HWND window = nullptr;
  std::optional<RECT> bounds;
};

// The balloon window of the program's own drawing.
class TSxBalloonForm : public TSxBalloonCustomForm {
 public:
  struct Label {
    std::wstring text;
    RECT rect{};
    bool visible = true;
  };
  // The close picture's looks: inactive, under the pointer, pressed.
  enum class CloseState { kInactive, kActive, kPushed };

  TSxBalloonForm() = default;
  TSxBalloonForm(const TSxBalloonForm&) = delete;
  TSxBalloonForm& operator=(const TSxBalloonForm&) = delete;
  ~TSxBalloonForm() override;

  Label lblTitle;
  Label lblText;
  RECT imgIcon{};
  RECT imgClose{};
  CloseState closeState = CloseState::kInactive;
  UINT tmrAutoHideInterval = 0;
  const BalloonLayout& Layout() const { return layout_; }
  bool FromTray() const { return from_tray_; }

  // Lays the balloon out and shows it (ShowBalloonWindow's steps 4 to 11).
  void Open(const std::string& title, const std::string& text, TSxTrayIconInfoFlags kind,
            TSxTrayIcon* owner, HICON icon, const TSxBalloonClientFormClass& client_form_class,
            bool fade, BYTE alpha, int timeout_seconds, const RECT& anchor, HWND anchor_window,
            bool from_tray);
  // Closes the balloon (without fading out when immediate) and frees its window.
  void Close(bool immediate);
  // A click on the balloon outside the close picture.
  void UserClick();

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK AnchorHook(int code, WPARAM wparam, LPARAM lparam);
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);
  void Paint(HDC dc);
  void SetCloseState(CloseState state);
  void Fade(bool in);
  bool Overlaps(HWND other) const;

  TSxTrayIcon* owner_ = nullptr;
  bool from_tray_ = false;
  bool fade_ = false;
  BYTE alpha_ = 255;
  bool blending_ = false;
  bool closing_ = false;
  bool mouse_tracked_ = false;
  HICON icon_ = nullptr;
  bool own_icon_ = false;
  // The close picture in each of its looks, indexed by CloseState.
  std::array<HICON, 3> close_pictures_{};
  HFONT title_font_ = nullptr;
  HFONT text_font_ = nullptr;
  HWND anchor_window_ = nullptr;
  HHOOK hook_ = nullptr;
  HWND previous_active_ = nullptr;
  HWND previous_focus_ = nullptr;
  std::unique_ptr<TSxBalloonClientForm> client_form_;
  BalloonLayout layout_;
};

// The balloon window open (at most one), created and closed under the manager's lock.
class TSxBalloonManager {
 public:
  std::recursive_mutex lock;
  std::unique_ptr<TSxBalloonForm> open;
  // A balloon closed from inside its own window procedure is freed at the next manager call.
  std::unique_ptr<TSxBalloonForm> closed;
};

// The one manager of the process.
TSxBalloonManager& BalloonManager();

// Shows a balloon at the anchor (ShowBalloonAt): a tray icon brings an auto-hidden taskbar out and
// becomes the balloon's owner.
void ShowBalloonAt(const std::string& title, const std::string& text, TSxTrayIconInfoFlags kind,
                   HICON icon, const TSxBalloonClientFormClass& client_form_class, bool fade,
                   BYTE alpha, int timeout_seconds, const BalloonAnchor& anchor);
// Lays out and shows a balloon unless one is open.
void ShowBalloonWindow(const std::string& title, const std::string& text, TSxTrayIconInfoFlags kind,
                       TSxTrayIcon* owner, HICON icon,
                       const TSxBalloonClientFormClass& client_form_class, bool fade, BYTE alpha,
                       int timeout_seconds, const RECT& anchor);
// Closes the open balloon, if any.
void CloseBalloons(bool immediate);

}  // namespace platform
