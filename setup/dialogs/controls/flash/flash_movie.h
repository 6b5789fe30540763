#pragma once

#include <optional>
#include <string>

#include "setup/context/run_context.h"

namespace qex {

// The Shockwave Flash control hosted by a frame, as the frame's view provides it.
class FlashPlayer {
 public:
  virtual ~FlashPlayer() = default;

  // Creates the control in the frame; false when its class cannot be had (not registered).
  virtual bool Create() = 0;
  // The movie property (dispatch id 102).
  virtual void SetMovie(const std::string& path) = 0;
  virtual int PercentLoaded() = 0;
  // The control's place in the frame's client area.
  virtual void Place(int left, int top, int width, int height) = 0;
  // The loop property (dispatch id 106).
  virtual void SetLoop(bool loop) = 0;
  // A left-button press on the control's window (starts movies that wait for a click).
  virtual void Click() = 0;
  virtual void Play() = 0;
  virtual void Stop() = 0;
  // Frees the control; Create makes a new one.
  virtual void Free() = 0;
};

// What the frame's published properties ask of its movie.
struct FlashFrameOptions {
  std::string flash_ocx_path;  // The Flash control library shipped with the setup.
  bool auto_register = true;
  bool auto_size = false;
  bool auto_scale = true;
  bool loop = false;
  int client_width = 0;
  int client_height = 0;
};

// How a movie was loaded: whether the control plays it, and the client size the frame takes
// when it sizes itself to the movie.
struct FlashMovieResult {
  bool loaded = false;
  std::optional<std::pair<int, int>> client_size;
};

// Creates the control (registering the shipped library when the system's is older, or when the
// control cannot be created at first) and sets its movie. False leaves no control.
bool CreateFlashControl(RunContext& ctx, FlashPlayer& player, const FlashFrameOptions& options,
                        const std::string& movie);

// Creates the control for the movie, retries once through a fresh registration while the movie
// is not wholly loaded, then places it, sets its loop and clicks it. A movie that cannot be
// played leaves no control; the frame then shows "Unable to play Flash movie".
FlashMovieResult LoadFlashMovie(RunContext& ctx, FlashPlayer& player,
                                const FlashFrameOptions& options, const std::string& movie);

}  // namespace qex
