#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace framework::grid {

// The width in pixels of a text as the grid draws it.
using TextMeasurer = std::function<int(const std::string&)>;

// The lines a cell's text shows in `width` pixels: broken first at its own line breaks (CR LF,
// LF or CR), then between words wherever the next word would pass the width. A word wider
// than the width on its own is broken between characters (never inside a UTF-8 sequence, and
// at least one character a line). Spaces and tabs between words count as one space and are
// dropped at a break. An empty text is one empty line.
std::vector<std::string> WrapCellText(std::string_view text, int width,
                                      const TextMeasurer& measure);

}  // namespace framework::grid
