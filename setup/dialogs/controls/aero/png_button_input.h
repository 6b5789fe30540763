#pragma once

namespace qex {

// What a PNG button does with its keyboard and mouse: the pressed and hot looks and when it
// clicks. Enter clicks at once; Space shows the pressed look and its release clicks. A left
// press takes the focus and, once focused, presses and tracks: the pressed look follows the
// pointer, and the release clicks only inside the button.
class PngButtonInput {
 public:
  enum class Key { kEnter, kSpace, kOther };

  // Each returns whether the button clicks.
  bool KeyDown(Key key, bool enabled);
  bool KeyUp(Key key);
  // A left press: the button asks for the focus first; `focused` says whether it has it then.
  void MouseDown(bool enabled, bool focused);
  void MouseMove(bool inside);
  bool MouseUp(bool inside);
  void MouseEnter() { hot_ = true; }
  void MouseLeave() { hot_ = false; }

  bool Pressed() const { return pressed_; }
  bool Hot() const { return hot_; }
  bool Tracking() const { return tracking_; }

 private:
  bool pressed_ = false;
  bool hot_ = false;
  bool tracking_ = false;
  bool space_down_ = false;
};

}  // namespace qex
