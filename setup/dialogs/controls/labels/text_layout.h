#pragma once

#include <string_view>

namespace qex {

// Where a label's text lies between its top and its bottom (its Layout).
enum class TextLayout { kTop, kCenter, kBottom };

// The Layout property's value ("tlTop", "tlCenter", "tlBottom"); the top for any other.
TextLayout TextLayoutOf(std::string_view layout);

// How far below the top of a box `box_height` high the text's first line starts when the text,
// as drawn, is `text_height` high: 0 at the top, half the spare height in the middle, all of it at
// the bottom. A text that does not fit starts at the top, so its first line stays visible.
int TextLayoutOffset(TextLayout layout, int box_height, int text_height);

}  // namespace qex
