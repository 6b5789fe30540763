#pragma once

#include "setup/dialogs/forms/png_image.h"

namespace qex {

// The drawings that stand in for a PNG control's missing pictures. Each keeps the picture's
// size and transparency (alpha) and changes the colour of every pixel.

// Grey of the pixel's luminance (ITU-R BT.601 weights).
RgbaImage Greyscale(const RgbaImage& image);
// Each colour channel moved `percent` of its way to black (darken) or to white (brighten).
RgbaImage Darkened(const RgbaImage& image, int percent);
RgbaImage Brightened(const RgbaImage& image, int percent);
// Alpha halved: a disabled picture drawn half-transparent.
RgbaImage HalfTransparent(const RgbaImage& image);

// The amount by which a PNG button's pressed and hot looks darken and brighten its picture.
inline constexpr int kPngButtonShadePercent = 20;

}  // namespace qex
