#include "tools/wizard_driver/png_writer.h"

#include <gtest/gtest.h>

namespace qex {
namespace {

TEST(PngWriterTest, ReadsBackAsTheSamePicture) {
  const RgbaImage cases[] = {
      {1, 1, {1, 2, 3, 255}},
      {3, 2, {255, 0,  0,  255, 0,  255, 0,  255, 0,  0,   255, 255,  //
              10,  20, 30, 40,  50, 60,  70, 80,  90, 100, 110, 0}},
  };
  for (const RgbaImage& image : cases) {
    const RgbaImage back = DecodePng(EncodePng(image));
    EXPECT_EQ(back.Width, image.Width);
    EXPECT_EQ(back.Height, image.Height);
    EXPECT_EQ(back.Pixels, image.Pixels);
  }
}

TEST(PngWriterTest, ChunksCarryTheirChecksums) {
  const std::string file = EncodePng({1, 1, {0, 0, 0, 255}});
  // The end chunk: no data, and the well-known CRC of "IEND".
  EXPECT_EQ(file.substr(file.size() - 12), std::string("\0\0\0\0IEND\xAE\x42\x60\x82", 12));
  // The header chunk's CRC: that of "IHDR" and the 13 header bytes.
  EXPECT_EQ(file.substr(8, 8), std::string("\0\0\0\x0DIHDR", 8));
  EXPECT_EQ(file.substr(29, 4), "\x1F\x15\xC4\x89");
}

}  // namespace
}  // namespace qex
