#pragma once

#include <windows.h>

#include <optional>
#include <vector>

#include "platform/win32/tray/sx_taskbar.h"

namespace platform {

// What the balloon's layout starts from: the measured parts and where the balloon points to.
struct BalloonLayoutInput {
  SIZE title{};
  // The text label's size after its width rule; ignored without text.
  SIZE text{};
  bool has_text = false;
  bool has_icon = false;
  // The custom content's size, when there is any.
  std::optional<SIZE> client;
  SIZE close{};
  // The anchor's rectangle on the screen; empty for none.
  RECT anchor{};
  // The anchor lies on the notification area.
  bool from_tray = false;
  TaskbarEdge taskbar_edge = TaskbarEdge::kBottom;
  RECT work_area{};
  SIZE screen{};
};

// Where the balloon and its parts go. Part positions are in the balloon's client coordinates.
struct BalloonLayout {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  POINT title{};
  POINT text{};
  POINT icon{};
  POINT close{};
  POINT client{};
  int client_width = 0;
  // 0 above the anchor with the stem at the bottom left, 1 bottom right, 2 below with the stem at
  // the top left, 3 top right; nullopt without an anchor (no stem).
  std::optional<int> orientation;
  // The window's shape: a rounded rectangle (corners 7 x 7) joined with the stem's triangle.
  RECT body{};
  std::vector<POINT> stem;
};

// The text label's width: at least the title's right edge minus the text's left, and 350.
int BalloonTextWidth(int title_right);
// The left of the title: beside the icon, or where the icon would stand.
int BalloonTitleLeft(bool has_icon);

BalloonLayout LayoutBalloon(const BalloonLayoutInput& input);

}  // namespace platform
