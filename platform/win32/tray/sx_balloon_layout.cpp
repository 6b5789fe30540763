/*
 * Computes where a balloon window and its parts go from measured sizes and an anchor rectangle, by
 * arithmetic without any window calls. The width comes first, since the close picture hangs from
 * the right edge; the vertical places and the height follow. An empty anchor ends the work early,
 * in the work area's corner. Otherwise an orientation from 0 to 3 picks the offsets, the window's
 * place on the screen and the stem's triangle.
 */
#include "platform/win32/tray/sx_balloon_layout.h"

#include <algorithm>

namespace platform {
namespace {

constexpr int kIconLeft = 10;
constexpr int kTitleLeftBesideIcon = 34;
constexpr int kTextLeft = 10;
constexpr int kMinimumTextWidth = 350;

bool IsEmptyRect(const RECT& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

POINT Centre(const RECT& rect) {
  return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// The orientation of an anchored balloon.
int Orientation(const BalloonLayoutInput& input) {
  // For a tray icon the taskbar's edge decides alone, and orientation 2 does not occur.
  if (input.from_tray) {
    switch (input.taskbar_edge) {
      case TaskbarEdge::kLeft:
        return 0;
      case TaskbarEdge::kTop:
        return 3;
      case TaskbarEdge::kRight:
      case TaskbarEdge::kBottom:
        return 1;
    }
  }
  // Otherwise the anchor's centre is compared with the work area's; a centre exactly on the middle
  // counts as right and lower. In a 1024 x 738 area the middle is (512, 369), so a centre at (150,
  // 610) gives 0.
  const POINT centre = Centre(input.anchor);
  const POINT middle = Centre(input.work_area);
  const bool left_half = centre.x < middle.x;
  if (centre.y >= middle.y) return left_half ? 0 : 1;
  return left_half ? 2 : 3;
}

}  // namespace

int BalloonTextWidth(int title_right) {
  return std::max(title_right - kTextLeft, kMinimumTextWidth);
}

int BalloonTitleLeft(bool has_icon) { return has_icon ? kTitleLeftBesideIcon : kIconLeft; }

BalloonLayout LayoutBalloon(const BalloonLayoutInput& input) {
  BalloonLayout layout;
  const int title_left = BalloonTitleLeft(input.has_icon);
  const int title_right = title_left + input.title.cx;

  // The content: the text, and the custom content below it.
  int content_width = input.has_text ? input.text.cx : 0;
  int content_height = input.has_text ? input.text.cy : 0;
  if (input.client) {
    content_width = std::max(content_width, static_cast<int>(input.client->cx));
    content_height = input.client->cy + (input.has_text ? input.text.cy + 4 : 0);
  }

  layout.width = std::max(kTextLeft + content_width, title_right) + 10;
  // Leaves 5 pixels between title and close picture: a title ending at 410 with a picture 14 wide
  // gives 435, and the picture starts at 435 - 14 - 6 = 415.
  layout.width = std::max(layout.width, title_right + static_cast<int>(input.close.cx) + 11);
  layout.close.x = layout.width - input.close.cx - 6;
  layout.client_width = layout.width - 2 * kTextLeft;
  layout.title.x = title_left;
  layout.text.x = kTextLeft;
  layout.icon.x = kIconLeft;
  layout.client.x = kTextLeft;

  const auto place_parts = [&](int title_top, int client_gap) {
    layout.title.y = title_top;
    layout.text.y = title_top + input.title.cy + 8;
    layout.client.y = input.has_text ? layout.text.y + input.text.cy + client_gap : layout.text.y;
  };

  if (IsEmptyRect(input.anchor)) {
    place_parts(11, 5);
    layout.icon.y = 10;
    layout.close.y = 6;
    layout.height = layout.text.y + content_height + 10;
    layout.left = input.work_area.right - layout.width;
    layout.top = input.work_area.bottom - layout.height;
    layout.body = RECT{0, 0, layout.width, layout.height};
    return layout;
  }

  const int orientation = Orientation(input);
  layout.orientation = orientation;
  const bool above = orientation <= 1;
  // Below the anchor the parts move down 21 pixels for the stem; above it the same 21 are added at
  // the bottom, so the height is equal either way.
  place_parts(above ? 11 : 32, 4);
  layout.icon.y = above ? 10 : 31;
  layout.close.y = layout.title.y - 5;
  layout.height = layout.text.y + content_height + (above ? 31 : 10);
  const int w = layout.width;
  const int h = layout.height;

  int left = 0;
  int top = 0;
  RECT limit{};
  if (input.from_tray) {
    const POINT centre = Centre(input.anchor);
    switch (orientation) {
      case 0:
        left = centre.x - 21;
        top = centre.y - h - 2;
        break;
      case 1:
        left = centre.x - w + 21;
        top = centre.y - h - 1;
        break;
      default:
        left = centre.x - w + 21;
        top = input.anchor.bottom - 12;
        break;
    }
    // A tray icon usually lies outside the work area, which as the limit would push the balloon
    // away from it.
    limit = RECT{0, 0, input.screen.cx, input.screen.cy};
  } else {
    const RECT& anchor = input.anchor;
    switch (orientation) {
      case 0:
        left = anchor.right - 23;
        top = anchor.top - h + 3;
        break;
      case 1:
        left = anchor.left - w + 23;
        top = anchor.top - h + 4;
        break;
      case 2:
        left = anchor.right - 23;
        top = anchor.bottom - 6;
        break;
      default:
        left = anchor.left - w + 23;
        top = anchor.bottom - 7;
        break;
    }
    limit = input.work_area;
  }
  // The outer max wins, so a balloon larger than the limit keeps its top left corner at 0.
  left = std::max(0, std::min(left, static_cast<int>(limit.right) - w));
  top = std::max(0, std::min(top, static_cast<int>(limit.bottom) - h));
  layout.left = left;
  layout.top = top;

  // Above the anchor, body and stem overlap from h - 21 to h - 19, so the joined shape has no gap.
  layout.body = above ? RECT{0, 0, w, h - 19} : RECT{0, 23, w, h};
  switch (orientation) {
    case 0:
      layout.stem = {{20, h - 21}, {20, h}, {40, h - 21}};
      break;
    case 1:
      layout.stem = {{w - 40, h - 21}, {w - 20, h}, {w - 20, h - 21}};
      break;
    case 2:
      layout.stem = {{20, 2}, {20, 23}, {40, 23}};
      break;
    default:
      layout.stem = {{w - 20, 2}, {w - 20, 23}, {w - 40, 23}};
      break;
  }
  return layout;
}

}  // namespace platform
