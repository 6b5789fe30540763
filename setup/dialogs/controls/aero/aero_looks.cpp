/*
 * Works out the text, pictures and bounds of the Aero controls from plain values, keeping no state
 * and touching no form. The glow functions build on one another: GlowMargin gives a margin,
 * RemarginBounds swaps one margin for another, and AutoSizedBounds uses it to take the margin off,
 * fit the text and put the margin back.
 */
#include "setup/dialogs/controls/aero/aero_looks.h"

namespace qex {
namespace {

// From 120 pixels per inch (125 % of the standard 96) the larger pictures are used.
constexpr int kLargeBackButtonDpi = 120;

}  // namespace

std::string StripHotkeyPrefix(std::string_view text) {
  std::string stripped;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&') {
      stripped += text[i];
    } else if (i + 1 < text.size() && text[i + 1] == '&') {
      // A doubled ampersand stands for a literal one, so "A && B" gives "A & B"; a single one is
      // dropped, even at the end.
      stripped += '&';
      ++i;
    }
  }
  return stripped;
}

PushButtonLook ChoosePushButtonLook(const PushButtonFacts& facts) {
  // The first match wins: a disabled button looks disabled even while selected or hot.
  if (!facts.enabled) return PushButtonLook::kDisabled;
  if (facts.selected) return PushButtonLook::kPressed;
  if (facts.hot) return PushButtonLook::kHot;
  if (facts.default_look || facts.focused) return PushButtonLook::kDefaulted;
  return PushButtonLook::kNormal;
}

PngButtonDrawing ChoosePngButtonDrawing(bool enabled, bool pressed, bool hot,
                                        const std::array<bool, 4>& present) {
  // A missing picture is replaced by the normal one plus an effect; `present` is indexed by
  // PngButtonPicture.
  const auto pick = [&](PngButtonPicture wanted, PngFallback fallback) {
    if (present[static_cast<size_t>(wanted)]) return PngButtonDrawing{wanted, PngFallback::kNone};
    return PngButtonDrawing{PngButtonPicture::kNormal, fallback};
  };
  if (!enabled) return pick(PngButtonPicture::kDisabled, PngFallback::kGreyscale);
  if (pressed) return pick(PngButtonPicture::kDown, PngFallback::kDarken);
  if (hot) return pick(PngButtonPicture::kHot, PngFallback::kBrighten);
  return {PngButtonPicture::kNormal, PngFallback::kNone};
}

std::optional<std::pair<int, int>> PngButtonSize(int width, int height) {
  if (width <= 0 || height <= 0) return std::nullopt;
  return std::pair{width + 2 * kPngButtonInset, height + 2 * kPngButtonInset};
}

std::array<std::string, 4> BackButtonPictureNames(int pixels_per_inch) {
  const std::string base =
      pixels_per_inch >= kLargeBackButtonDpi ? "AEROBUTTONS_BACK_125" : "AEROBUTTONS_BACK_100";
  return {base, base + "_DISABLED", base + "_DOWN", base + "_HOT"};
}

int GlowMargin(bool glow, int glow_size) {
  if (!glow || glow_size <= 0) return 0;
  // Adding 1 before halving rounds up: 7 gives 4 + 1 = 5.
  return (glow_size + 1) / 2 + 1;
}

ControlBounds RemarginBounds(const ControlBounds& bounds, int from, int to) {
  const int grow = to - from;
  return {bounds.left - grow, bounds.top - grow, bounds.width + 2 * grow, bounds.height + 2 * grow};
}

ControlBounds AutoSizedBounds(const ControlBounds& bounds, int margin, int text_width,
                              int text_height, bool right_justified) {
  ControlBounds plain = RemarginBounds(bounds, margin, 0);
  // Needs the old width, so it must come before the width is replaced.
  if (right_justified) plain.left += plain.width - text_width;
  plain.width = text_width;
  plain.height = text_height;
  return RemarginBounds(plain, 0, margin);
}

}  // namespace qex
