/*
 * Turns key and mouse events into the pressed look and clicks, with flags that carry a press over
 * to its release.
 */
#include "setup/dialogs/controls/aero/png_button_input.h"

namespace qex {

bool PngButtonInput::KeyDown(Key key, bool enabled) {
  if (key == Key::kEnter) return true;
  if (key == Key::kSpace && enabled) {
    pressed_ = true;
    space_down_ = true;
  }
  return false;
}

bool PngButtonInput::KeyUp(Key) {
  if (!space_down_) return false;
  space_down_ = false;
  pressed_ = false;
  return true;
}

void PngButtonInput::MouseDown(bool enabled, bool focused) {
  if (!enabled || !focused) return;
  pressed_ = true;
  tracking_ = true;
}

void PngButtonInput::MouseMove(bool inside) {
  // Ignored without a tracked mouse press, so moving the pointer does not undo the look of a held
  // Space.
  if (tracking_) pressed_ = inside;
}

bool PngButtonInput::MouseUp(bool inside) {
  if (!tracking_) return false;
  tracking_ = false;
  pressed_ = false;
  return inside;
}

}  // namespace qex
