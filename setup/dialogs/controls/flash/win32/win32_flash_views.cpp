/*
 * Shows a Flash frame as a static window that hosts a player while its movie runs. ApplyState
 * compares the movie the form's state asks for with the one kept in the control's extra data, and
 * on a difference stops the old player and has LoadMovie start the new one. The view object holds
 * no state of its own, so one constant instance serves every frame.
 */
#include "setup/dialogs/controls/flash/win32/win32_flash_views.h"

#include <memory>

#include "setup/context/message_table.h"
#include "setup/dialogs/controls/flash/win32/win32_flash_player.h"
#include "setup/dialogs/controls/win32/win32_control_host.h"
#include "setup/dialogs/host/control_access.h"
#include "setup/dialogs/runtime/dialog_runtime.h"
#include "setup/text/path_texts.h"

namespace qex {
namespace {

// The movie a frame was asked to play, and its control while it plays (none when the movie
// cannot be played).
struct FlashFrameMovie : Win32ControlExtra {
  // Kept after a failed load too, so that ApplyState does not try the same movie again at each
  // update.
  std::string movie;
  std::unique_ptr<Win32FlashPlayer> player;
};

// A panel hosting the Flash control that plays the frame's movie; its caption shows while
// there is none.
class FlashFrameWindow : public Win32ControlView {
 public:
  Win32WindowCreation Creation(const TDialogComponent& c) const override {
    // WS_CLIPCHILDREN keeps the panel from painting over the hosted control's window.
    Win32WindowCreation creation{"STATIC", SS_CENTER | SS_CENTERIMAGE | WS_CLIPCHILDREN, 0,
                                 TextProperty(c, "Caption")};
    if (TextProperty(c, "BevelOuter") != "bvNone") creation.ex_style = WS_EX_STATICEDGE;
    return creation;
  }
  bool IsContainer() const override { return true; }
  void ApplyState(Win32ControlHost& dialog, Win32Control& control) const override {
    TDialogComponent& c = *control.component;
    const ControlState& state = dialog.Form().State(c);
    // An empty name stands for nothing to play, whether the frame is stopped or has no document.
    const std::string movie = state.Playing ? state.Document : std::string();
    auto* shown = dynamic_cast<FlashFrameMovie*>(control.extra.get());
    // Without this return each state update would restart a running movie.
    if (shown != nullptr && shown->movie == movie) return;
    if (shown != nullptr && shown->player) shown->player->Stop();
    // The old player goes before the new one is made, so the two never share the window.
    control.extra.reset();
    if (!movie.empty()) control.extra = LoadMovie(dialog, control, movie);
    // Comes after LoadMovie, which may have replaced the caption with the failure message.
    SetWindowTextA(control.window, TextProperty(c, "Caption").c_str());
  }

 private:
  // Loads and plays the movie; on failure the frame's caption says that it cannot be played.
  static std::unique_ptr<FlashFrameMovie> LoadMovie(Win32ControlHost& dialog, Win32Control& control,
                                                    const std::string& movie) {
    TDialogComponent& c = *control.component;
    DialogRuntime& runtime = dialog.Form().Runtime();
    RECT client{};
    GetClientRect(control.window, &client);
    // A client rectangle starts at 0,0, so its right and bottom are the width and height.
    const FlashFrameOptions options{AddBackslash(runtime.DialogFolder) + "flash.ocx",
                                    BooleanProperty(c, "AutoRegisterFlash"),
                                    BooleanProperty(c, "AutoSize"),
                                    BooleanProperty(c, "AutoScale"),
                                    BooleanProperty(c, "Loop"),
                                    client.right,
                                    client.bottom};
    auto shown = std::make_unique<FlashFrameMovie>();
    shown->movie = movie;
    shown->player = std::make_unique<Win32FlashPlayer>(control.window);
    const FlashMovieResult result = LoadFlashMovie(runtime.ctx, *shown->player, options, movie);
    if (!result.loaded) {
      // Drops the player but returns the record, which still names the movie.
      shown->player.reset();
      SetProperty(c, "Caption", runtime.ctx.Messages.Text(Msg::kUnableToPlayFlash));
      return shown;
    }
    if (result.client_size) {
      RECT outer{};
      GetWindowRect(control.window, &outer);
      // Width includes the window's border, so the difference between outer and client size is
      // added: a 550-pixel movie in a window 300 wide with a 298 client area gives 552. Both sizes
      // are from before the resize.
      SetIntegerProperty(c, "Width",
                         result.client_size->first + (outer.right - outer.left) - client.right);
      SetIntegerProperty(c, "Height",
                         result.client_size->second + (outer.bottom - outer.top) - client.bottom);
      // Moves the real window once both properties are set, before playing starts.
      dialog.PlaceControl(control);
    }
    shown->player->Play();
    return shown;
  }
};

const FlashFrameWindow kFlashFrameWindow{};

}  // namespace

const Win32ControlView* Win32FlashView(ControlView view) {
  // Any other view gives nullptr, so the caller must check the result.
  return view == ControlView::kFlashFrame ? &kFlashFrameWindow : nullptr;
}

}  // namespace qex
