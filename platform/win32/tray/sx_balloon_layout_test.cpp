/*
 * Checks the balloon layout's arithmetic with fixed sizes, so no window or font is needed. The
 * tests start from one common input, change it where needed and compare the result with sums
 * written out by hand. They cover balloons without an anchor, wide titles, custom content, and
 * anchors on the tray or on controls.
 */
#include "platform/win32/tray/sx_balloon_layout.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// The anchor stays empty, so a test gets the work area's corner unless it sets one. The area ends
// 30 pixels above the screen's bottom, which keeps the two limits apart.
BalloonLayoutInput Input() {
  BalloonLayoutInput input;
  input.title = SIZE{100, 13};
  input.text = SIZE{350, 26};
  input.has_text = true;
  input.has_icon = true;
  input.close = SIZE{14, 14};
  input.work_area = RECT{0, 0, 1024, 738};
  input.screen = SIZE{1024, 768};
  return input;
}

TEST(BalloonLayoutTest, WithoutAnchorTheBalloonSitsInTheWorkAreasCornerWithoutStem) {
  const BalloonLayout layout = LayoutBalloon(Input());
  EXPECT_FALSE(layout.orientation.has_value());
  EXPECT_TRUE(layout.stem.empty());
  // Text at 10 and 350 wide: 370; the title's right edge is 134.
  EXPECT_EQ(layout.width, 370);
  EXPECT_EQ(layout.title.y, 11);
  EXPECT_EQ(layout.text.y, 11 + 13 + 8);
  EXPECT_EQ(layout.height, 32 + 26 + 10);
  EXPECT_EQ(layout.left, 1024 - 370);
  EXPECT_EQ(layout.top, 738 - 68);
  EXPECT_EQ(layout.close.x, 370 - 14 - 6);
  EXPECT_EQ(layout.close.y, 6);
  // Without a stem the body fills the whole window.
  EXPECT_EQ(layout.body.right, 370);
  EXPECT_EQ(layout.body.bottom, 68);
}

TEST(BalloonLayoutTest, TitleAndCloseWidthsKeepTheBalloonWide) {
  BalloonLayoutInput input = Input();
  // The text size stays set at 350 x 26 and must be ignored; counting it would make the height 26
  // greater.
  input.has_text = false;
  input.has_icon = false;
  input.title = SIZE{400, 13};
  const BalloonLayout layout = LayoutBalloon(input);
  // Title from 10 to 410, then the close picture and its margins.
  EXPECT_EQ(layout.title.x, 10);
  // The title alone would need 410 + 10 = 420; the room for the close picture asks for more and
  // wins.
  EXPECT_EQ(layout.width, 410 + 14 + 11);
  EXPECT_EQ(layout.height, layout.text.y + 10);
  EXPECT_EQ(BalloonTextWidth(410), 400);
  EXPECT_EQ(BalloonTextWidth(134), 350);
}

TEST(BalloonLayoutTest, CustomContentGoesBelowTheText) {
  BalloonLayoutInput input = Input();
  input.client = SIZE{500, 40};
  const BalloonLayout layout = LayoutBalloon(input);
  EXPECT_EQ(layout.width, 10 + 500 + 10);
  EXPECT_EQ(layout.client_width, layout.width - 20);
  // The gap of 5 belongs to balloons without an anchor; anchored ones use 4.
  EXPECT_EQ(layout.client.y, layout.text.y + 26 + 5);
  EXPECT_EQ(layout.height, layout.text.y + 40 + 26 + 4 + 10);
}

TEST(BalloonLayoutTest, AnchoredBalloonsPointAtTheirAnchor) {
  struct Case {
    const char* label;
    RECT anchor;
    bool from_tray;
    TaskbarEdge edge;
    int orientation;
    bool above;
  };
  // Tray cases follow the edge and controls follow the halves around (512, 369), so the edge given
  // for controls has no effect.
  const Case cases[] = {
      {"tray at the bottom", {1000, 744, 1016, 760}, true, TaskbarEdge::kBottom, 1, true},
      {"tray on the right", {1000, 700, 1016, 716}, true, TaskbarEdge::kRight, 1, true},
      {"tray on the left", {4, 700, 20, 716}, true, TaskbarEdge::kLeft, 0, true},
      {"tray at the top", {1000, 4, 1016, 20}, true, TaskbarEdge::kTop, 3, false},
      {"control lower left", {100, 600, 200, 620}, false, TaskbarEdge::kBottom, 0, true},
      {"control lower right", {800, 600, 900, 620}, false, TaskbarEdge::kBottom, 1, true},
      {"control upper left", {100, 100, 200, 120}, false, TaskbarEdge::kBottom, 2, false},
      {"control upper right", {800, 100, 900, 120}, false, TaskbarEdge::kBottom, 3, false},
  };
  // Some cases reach the clamp: for the tray on the left the centre is 12, and 12 - 21 = -9
  // becomes 0; with the centre at 1008 the balloon would end at 1029 and moves 5 pixels left.
  for (const Case& c : cases) {
    BalloonLayoutInput input = Input();
    input.anchor = c.anchor;
    input.from_tray = c.from_tray;
    input.taskbar_edge = c.edge;
    const BalloonLayout layout = LayoutBalloon(input);
    ASSERT_TRUE(layout.orientation.has_value()) << c.label;
    EXPECT_EQ(*layout.orientation, c.orientation) << c.label;
    EXPECT_EQ(layout.title.y, c.above ? 11 : 32) << c.label;
    EXPECT_EQ(layout.icon.y, c.above ? 10 : 31) << c.label;
    EXPECT_EQ(layout.close.y, layout.title.y - 5) << c.label;
    EXPECT_EQ(layout.height, layout.text.y + 26 + (c.above ? 31 : 10)) << c.label;
    ASSERT_EQ(layout.stem.size(), 3u) << c.label;
    // The stem's tip touches the anchor's side of the window.
    EXPECT_EQ(layout.stem[1].y, c.above ? layout.height : 23) << c.label;
    EXPECT_EQ(layout.body.top, c.above ? 0 : 23) << c.label;
    EXPECT_EQ(layout.body.bottom, c.above ? layout.height - 19 : layout.height) << c.label;
    // Always on the screen.
    EXPECT_GE(layout.left, 0) << c.label;
    EXPECT_GE(layout.top, 0) << c.label;
    EXPECT_LE(layout.left + layout.width, 1024) << c.label;
    EXPECT_LE(layout.top + layout.height, 768) << c.label;
  }
}

TEST(BalloonLayoutTest, TrayBalloonStandsAboveTheIconCentre) {
  BalloonLayoutInput input = Input();
  // Far enough from the screen's edges that no clamp applies: the balloon spans 159 to 529, so the
  // bare formula can be compared.
  input.anchor = RECT{500, 744, 516, 760};
  input.from_tray = true;
  const BalloonLayout layout = LayoutBalloon(input);
  // Orientation 1: the stem on the right, 21 pixels in from the icon's centre.
  EXPECT_EQ(layout.left, 508 - layout.width + 21);
  EXPECT_EQ(layout.top, 752 - layout.height - 1);
}

}  // namespace
}  // namespace platform
