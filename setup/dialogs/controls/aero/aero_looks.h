#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace qex {

// The caption as drawn while keyboard accelerators are hidden: a single "&" is dropped, "&&"
// gives one "&".
std::string StripHotkeyPrefix(std::string_view text);

// The themed states of the push-button part (the values the theme's BP_PUSHBUTTON part takes).
enum class PushButtonLook { kNormal = 1, kHot = 2, kPressed = 3, kDisabled = 4, kDefaulted = 5 };

struct PushButtonFacts {
  bool enabled = true;
  // The owner-draw item state says selected or focused.
  bool selected = false;
  bool focused = false;
  bool hot = false;
  // The button is the default one.
  bool default_look = false;
};
// The owner-drawn button's look; the first state that applies wins.
PushButtonLook ChoosePushButtonLook(const PushButtonFacts& facts);

// Which of a PNG button's four pictures is drawn, and the drawing that stands in for a state's
// missing picture.
enum class PngButtonPicture { kNormal, kDisabled, kDown, kHot };
enum class PngFallback { kNone, kGreyscale, kDarken, kBrighten };
struct PngButtonDrawing {
  PngButtonPicture picture = PngButtonPicture::kNormal;
  PngFallback fallback = PngFallback::kNone;
};
// `present` tells which pictures the button has, indexed by PngButtonPicture.
PngButtonDrawing ChoosePngButtonDrawing(bool enabled, bool pressed, bool hot,
                                        const std::array<bool, 4>& present);

// The inset of a PNG button's picture on every side; the button is the picture's size plus
// twice the inset.
inline constexpr int kPngButtonInset = 2;

// The size of a PNG button for a picture of `width` by `height`: the picture and the inset;
// nullopt (the size is kept) while either is 0.
std::optional<std::pair<int, int>> PngButtonSize(int width, int height);

// The back button's pictures for a screen of `pixels_per_inch`: the resource names of the
// normal, disabled, down and hot pictures, indexed by PngButtonPicture.
std::array<std::string, 4> BackButtonPictureNames(int pixels_per_inch);

// A glowing label's margin on every side: Ceil(GlowSize / 2) + 1 while it glows (Glow set and
// GlowSize above 0), else 0.
int GlowMargin(bool glow, int glow_size);

// A control's place and size in its parent.
struct ControlBounds {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const ControlBounds&, const ControlBounds&) = default;
};
// A glowing label's bounds, carrying the glow margin `from` on every side, made to carry `to`
// instead: the margin added before is taken off first.
ControlBounds RemarginBounds(const ControlBounds& bounds, int from, int to);
// An auto-sized label's bounds around a text measured `text_width` by `text_height` as for a
// plain label: the plain label (the bounds less the glow margin) takes the text's size, keeping
// its right edge when right-justified, and the margin is added again.
ControlBounds AutoSizedBounds(const ControlBounds& bounds, int margin, int text_width,
                              int text_height, bool right_justified);

}  // namespace qex
