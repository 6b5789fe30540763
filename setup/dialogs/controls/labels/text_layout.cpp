/*
 * Turns a layout name into a distance from the top of a box, with unknown names and texts that are
 * too tall falling back to the top.
 */
#include "setup/dialogs/controls/labels/text_layout.h"

namespace qex {

TextLayout TextLayoutOf(std::string_view layout) {
  if (layout == "tlCenter") return TextLayout::kCenter;
  if (layout == "tlBottom") return TextLayout::kBottom;
  return TextLayout::kTop;
}

int TextLayoutOffset(TextLayout layout, int box_height, int text_height) {
  const int spare = box_height - text_height;
  if (spare <= 0) return 0;
  switch (layout) {
    case TextLayout::kTop:
      return 0;
    case TextLayout::kCenter:
      // Rounds down: a 13 high text in a 60 high box leaves 47, so it starts at 23 and the odd
      // pixel goes below.
      return spare / 2;
    case TextLayout::kBottom:
      return spare;
  }
  return 0;
}

}  // namespace qex
