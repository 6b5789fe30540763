/*
 * Makes changed copies of a picture: EachPixel copies it and hands every four-byte pixel to the
 * effect, which edits it in place.
 */
#include "setup/dialogs/controls/aero/png_effects.h"

namespace qex {
namespace {

template <typename Change>
RgbaImage EachPixel(const RgbaImage& image, Change change) {
  RgbaImage result = image;
  // The bound leaves an incomplete last group alone and makes an empty picture a no-op.
  for (size_t at = 0; at + 3 < result.Pixels.size(); at += 4) change(&result.Pixels[at]);
  return result;
}

}  // namespace

RgbaImage Greyscale(const RgbaImage& image) {
  return EachPixel(image, [](uint8_t* pixel) {
    // The weights add up to 1000, so white stays 255; the 500 rounds to the nearest value.
    const int luminance = (pixel[0] * 299 + pixel[1] * 587 + pixel[2] * 114 + 500) / 1000;
    pixel[0] = pixel[1] = pixel[2] = static_cast<uint8_t>(luminance);
  });
}

RgbaImage Darkened(const RgbaImage& image, int percent) {
  return EachPixel(image, [percent](uint8_t* pixel) {
    for (int channel = 0; channel < 3; ++channel) {
      pixel[channel] = static_cast<uint8_t>(pixel[channel] * (100 - percent) / 100);
    }
  });
}

RgbaImage Brightened(const RgbaImage& image, int percent) {
  return EachPixel(image, [percent](uint8_t* pixel) {
    for (int channel = 0; channel < 3; ++channel) {
      // Moves by a share of the distance to 255, so a percent from 0 to 100 cannot overflow the
      // byte.
      pixel[channel] =
          static_cast<uint8_t>(pixel[channel] + (255 - pixel[channel]) * percent / 100);
    }
  });
}

RgbaImage HalfTransparent(const RgbaImage& image) {
  return EachPixel(image, [](uint8_t* pixel) { pixel[3] = static_cast<uint8_t>(pixel[3] / 2); });
}

}  // namespace qex
