#pragma once

#include <optional>

namespace qex {

// A window's place on the screen, in pixels.
struct ScreenRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  bool operator==(const ScreenRect&) const = default;
};

// A window of the given size centred on a screen of the given size.
ScreenRect CentreOnScreen(int width, int height, int screen_width, int screen_height);

// Where the start-up progress form goes: below and right of the middle of the splash when one
// shows (50 pixels right of its middle, 25 below it), moved back to keep 25 pixels from the
// screen's right and 45 from its bottom; centred without a splash.
ScreenRect PlaceProgressForm(const std::optional<ScreenRect>& splash, int width, int height,
                             int screen_width, int screen_height);

}  // namespace qex
