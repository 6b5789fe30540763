#pragma once

#include <string>

#include "setup/dialogs/forms/png_image.h"

namespace qex {

// Test tooling: the picture as a PNG file (8-bit red, green, blue and alpha, rows unfiltered,
// deflate-compressed).
std::string EncodePng(const RgbaImage& image);

}  // namespace qex
