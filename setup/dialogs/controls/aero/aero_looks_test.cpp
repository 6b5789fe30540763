/*
 * Checks the decisions behind the Aero controls that need no window: caption stripping, the choice
 * of look or picture, size and margin arithmetic, the pixel effects and the PNG button's input
 * states. The tests with a table run its rows in a loop and use SCOPED_TRACE to tell which row
 * failed. The input tests drive one PngButtonInput through a sequence of events, so an expectation
 * there depends on the calls before it. Expected numbers are written out by hand, which means a
 * change to a rounding rule or a threshold shows up here.
 */
#include "setup/dialogs/controls/aero/aero_looks.h"

#include <gtest/gtest.h>

#include "setup/dialogs/controls/aero/png_button_input.h"
#include "setup/dialogs/controls/aero/png_effects.h"

namespace qex {
namespace {

// Markers are read from left to right: in "&&&A" the first two give one "&" and the third is
// dropped, leaving "&A". A marker at the end with no letter behind it disappears too.
TEST(AeroLooksTest, StripHotkeyPrefixDropsSingleMarkersAndHalvesDoubleOnes) {
  const struct {
    const char* caption;
    const char* drawn;
  } kCases[] = {{"&Next >", "Next >"},
                {"Save && E&xit", "Save & Exit"},
                {"No marker", "No marker"},
                {"End&", "End"},
                {"&&&A", "&A"},
                {"", ""}};
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.caption);
    EXPECT_EQ(StripHotkeyPrefix(test.caption), test.drawn);
  }
}

// The first three rows set weaker states beside the winning one, so they fix the order: disabled
// beats selected, selected beats hot, and hot beats focused. The default button and a focused one
// share kDefaulted.
TEST(AeroLooksTest, PushButtonLookTakesTheFirstStateThatApplies) {
  using L = PushButtonLook;
  const struct {
    PushButtonFacts facts;
    PushButtonLook look;
  } kCases[] = {
      {{.enabled = false, .selected = true, .hot = true, .default_look = true}, L::kDisabled},
      {{.selected = true, .hot = true, .default_look = true}, L::kPressed},
      {{.focused = true, .hot = true}, L::kHot},
      {{.default_look = true}, L::kDefaulted},
      {{.focused = true}, L::kDefaulted},
      {{}, L::kNormal},
  };
  for (size_t i = 0; i < std::size(kCases); ++i) {
    // These rows have no name, so the index identifies the failing one.
    SCOPED_TRACE(i);
    EXPECT_EQ(ChoosePushButtonLook(kCases[i].facts), kCases[i].look);
  }
}

// Disabled is tested before pressed and pressed before hot, so the first row draws the disabled
// picture although all three apply. With only the normal picture present, the same states keep
// that picture and differ in the fallback.
TEST(AeroLooksTest, PngButtonDrawsAStatePictureOrItsFallback) {
  using P = PngButtonPicture;
  using F = PngFallback;
  // The flags are in PngButtonPicture order: normal, disabled, down, hot.
  constexpr std::array<bool, 4> kAll = {true, true, true, true};
  constexpr std::array<bool, 4> kOnlyNormal = {true, false, false, false};
  const struct {
    bool enabled, pressed, hot;
    std::array<bool, 4> present;
    PngButtonPicture picture;
    PngFallback fallback;
  } kCases[] = {
      {false, true, true, kAll, P::kDisabled, F::kNone},
      {false, false, false, kOnlyNormal, P::kNormal, F::kGreyscale},
      {true, true, true, kAll, P::kDown, F::kNone},
      {true, true, false, kOnlyNormal, P::kNormal, F::kDarken},
      {true, false, true, kAll, P::kHot, F::kNone},
      {true, false, true, kOnlyNormal, P::kNormal, F::kBrighten},
      {true, false, false, kAll, P::kNormal, F::kNone},
  };
  for (size_t i = 0; i < std::size(kCases); ++i) {
    SCOPED_TRACE(i);
    const auto& test = kCases[i];
    const PngButtonDrawing drawing =
        ChoosePngButtonDrawing(test.enabled, test.pressed, test.hot, test.present);
    EXPECT_EQ(drawing.picture, test.picture);
    EXPECT_EQ(drawing.fallback, test.fallback);
  }
}

// The inset counts twice in each direction: 30 + 2 * 2 = 34. One zero dimension is enough to give
// no size.
TEST(AeroLooksTest, PngButtonIsItsPictureAndTwoPixelsOnEverySide) {
  EXPECT_EQ(PngButtonSize(30, 30), (std::pair{34, 34}));
  EXPECT_EQ(PngButtonSize(38, 20), (std::pair{42, 24}));
  EXPECT_EQ(PngButtonSize(0, 20), std::nullopt);
  EXPECT_EQ(PngButtonSize(16, 0), std::nullopt);
}

// 119 and 120 lie on both sides of the switch to the larger set. The index picks the suffix, and
// the normal picture at index 0 has none.
TEST(AeroLooksTest, BackButtonTakesTheLargerPicturesFrom120PixelsPerInch) {
  EXPECT_EQ(BackButtonPictureNames(96)[0], "AEROBUTTONS_BACK_100");
  EXPECT_EQ(BackButtonPictureNames(119)[2], "AEROBUTTONS_BACK_100_DOWN");
  EXPECT_EQ(BackButtonPictureNames(120)[1], "AEROBUTTONS_BACK_125_DISABLED");
  EXPECT_EQ(BackButtonPictureNames(144)[3], "AEROBUTTONS_BACK_125_HOT");
}

// A size of 7 gives 4 + 1 = 5, since the half is rounded up before the one is added. A glow size
// of 0 gives 0, not 1: the extra pixel belongs to a visible glow.
TEST(AeroLooksTest, GlowMarginIsHalfTheGlowRoundedUpPlusOne) {
  EXPECT_EQ(GlowMargin(true, 10), 6);
  EXPECT_EQ(GlowMargin(true, 7), 5);
  EXPECT_EQ(GlowMargin(true, 1), 2);
  EXPECT_EQ(GlowMargin(true, 0), 0);
  EXPECT_EQ(GlowMargin(false, 10), 0);
}

// The margin goes from 0 to 6, then 3, then 0, each call starting from the bounds the last one
// gave, and ends at the plain bounds: repeated changes do not add up. From 6 to 3 the left edge is
// 4 + 6 - 3 = 7 and the width 112 - 12 + 6 = 106.
TEST(AeroLooksTest, GlowBoundsTakeTheOldMarginOffBeforeAddingTheNew) {
  const ControlBounds plain{10, 20, 100, 30};
  EXPECT_EQ(RemarginBounds(plain, 0, 6), (ControlBounds{4, 14, 112, 42}));
  EXPECT_EQ(RemarginBounds({4, 14, 112, 42}, 6, 3), (ControlBounds{7, 17, 106, 36}));
  EXPECT_EQ(RemarginBounds({7, 17, 106, 36}, 3, 0), plain);
  // An auto-sized label: the plain label takes the text's size inside the margin.
  EXPECT_EQ(AutoSizedBounds({4, 14, 112, 42}, 6, 50, 13, false), (ControlBounds{4, 14, 62, 25}));
  // The plain label's right edge is 10 + 100 = 110, so a text 50 wide starts at 60, and the margin
  // moves the left edge to 54. The width is 50 + 12 = 62.
  EXPECT_EQ(AutoSizedBounds({4, 14, 112, 42}, 6, 50, 13, true), (ControlBounds{54, 14, 62, 25}));
  EXPECT_EQ(AutoSizedBounds(plain, 0, 40, 15, true), (ControlBounds{70, 20, 40, 15}));
}

// Two pixels: an opaque orange one and a half-transparent blue one.
RgbaImage TwoPixels() { return {2, 1, {200, 100, 0, 255, 0, 0, 250, 128}}; }

// Grey of the orange pixel is (200 * 299 + 100 * 587 + 500) / 1000 = 119. Brightening by 20
// percent takes its red to 200 + 55 * 20 / 100 = 211, and halving an alpha of 255 gives 127 as the
// division rounds down.
TEST(PngEffectsTest, FallbackDrawingsChangeColoursAndKeepTransparency) {
  const struct {
    const char* name;
    RgbaImage image;
    std::vector<uint8_t> pixels;
  } kCases[] = {
      {"greyscale", Greyscale(TwoPixels()), {119, 119, 119, 255, 29, 29, 29, 128}},
      {"darkened", Darkened(TwoPixels(), 20), {160, 80, 0, 255, 0, 0, 200, 128}},
      {"brightened", Brightened(TwoPixels(), 20), {211, 131, 51, 255, 51, 51, 251, 128}},
      {"half transparent", HalfTransparent(TwoPixels()), {200, 100, 0, 127, 0, 0, 250, 64}},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(test.image.Width, 2);
    EXPECT_EQ(test.image.Height, 1);
    EXPECT_EQ(test.image.Pixels, test.pixels);
  }
}

TEST(PngButtonInputTest, KeyboardClicksOnEnterAtOnceAndOnTheReleaseOfSpace) {
  PngButtonInput input;
  EXPECT_TRUE(input.KeyDown(PngButtonInput::Key::kEnter, true));
  EXPECT_FALSE(input.Pressed());
  EXPECT_FALSE(input.KeyDown(PngButtonInput::Key::kSpace, true));
  EXPECT_TRUE(input.Pressed());
  EXPECT_TRUE(input.KeyUp(PngButtonInput::Key::kSpace));
  EXPECT_FALSE(input.Pressed());
  // A disabled button is not pressed by Space, so its release does not click.
  EXPECT_FALSE(input.KeyDown(PngButtonInput::Key::kSpace, false));
  // False since the disabled press left the Space flag unset and the release before it had cleared
  // the flag.
  EXPECT_FALSE(input.KeyUp(PngButtonInput::Key::kSpace));
}

// Leaving the button ends the pressed look but not the tracking, so coming back presses it again
// and the release can still click.
TEST(PngButtonInputTest, MouseClicksOnlyWhenReleasedInside) {
  PngButtonInput input;
  input.MouseDown(true, true);
  EXPECT_TRUE(input.Pressed());
  input.MouseMove(false);
  EXPECT_FALSE(input.Pressed());
  EXPECT_TRUE(input.Tracking());
  input.MouseMove(true);
  EXPECT_TRUE(input.Pressed());
  EXPECT_TRUE(input.MouseUp(true));
  EXPECT_FALSE(input.Tracking());

  input.MouseDown(true, true);
  input.MouseMove(false);
  EXPECT_FALSE(input.MouseUp(false));
  EXPECT_FALSE(input.Pressed());

  // Without the focus (or disabled) a press neither presses nor tracks.
  input.MouseDown(true, false);
  EXPECT_FALSE(input.Tracking());
  EXPECT_FALSE(input.MouseUp(true));
}

TEST(PngButtonInputTest, HotFollowsTheMouseEnteringAndLeaving) {
  PngButtonInput input;
  input.MouseEnter();
  EXPECT_TRUE(input.Hot());
  input.MouseLeave();
  EXPECT_FALSE(input.Hot());
}

}  // namespace
}  // namespace qex
