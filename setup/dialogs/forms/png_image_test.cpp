/*
 * Builds small PNG files in memory and checks the pixels that DecodePng returns for them. Png puts
 * the signature, the header, optional extra chunks and one compressed data chunk together, with
 * Chunk and Be32 doing the framing. The caller supplies rows that are already filtered, so each
 * expected pixel can be worked out by hand. The last test feeds files that must end in
 * EImageError.
 */
#include "setup/dialogs/forms/png_image.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

namespace qex {
namespace {

// The length field counts the data alone, not the four type bytes, and goes out highest byte
// first: 13 bytes of header give 00 00 00 0D.
std::string Chunk(const std::string& type, const std::string& data) {
  std::string chunk;
  for (int shift = 24; shift >= 0; shift -= 8) {
    chunk += static_cast<char>((data.size() >> shift) & 0xFF);
  }
  chunk += type + data;
  chunk += std::string(4, '\0');  // the reader does not check the CRC
  return chunk;
}

std::string Be32(uint32_t value) {
  std::string bytes;
  for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((value >> shift) & 0xFF);
  return bytes;
}

// A PNG file of filtered rows (each row starting with its filter byte).
std::string Png(uint32_t width, uint32_t height, int depth, int colour, const std::string& rows,
                const std::string& extra = "", int interlace = 0) {
  // compress reads size as the room available and overwrites it with the bytes written, so the
  // string is made large enough for the worst case and cut afterwards.
  uLongf size = compressBound(rows.size());
  std::string packed(size, '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &size,
           reinterpret_cast<const Bytef*>(rows.data()), rows.size());
  packed.resize(size);
  std::string header = Be32(width) + Be32(height);
  header += static_cast<char>(depth);
  header += static_cast<char>(colour);
  // The compression and filter method bytes; PNG defines only 0 for both.
  header += std::string(2, '\0');
  header += static_cast<char>(interlace);
  // The extra chunks go before IDAT because PNG wants the palette and its transparency ahead of
  // the image data.
  return std::string("\x89PNG\r\n\x1A\n", 8) + Chunk("IHDR", header) + extra +
         Chunk("IDAT", packed) + Chunk("IEND", "");
}

std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int value : values) bytes += static_cast<char>(value);
  return bytes;
}

TEST(PngImageTest, DecodesFilteredTrueColourRows) {
  // 2 x 2 RGBA: row 0 with the Sub filter, row 1 with Up.
  const std::string rows = Bytes({1, 10, 20, 30, 255, 5, 5, 5, 0,  //
                                  2, 1, 1, 1, 0, 0, 0, 0, 0});
  // Sub adds the byte one pixel (4 bytes) to the left: 10 + 5 = 15. Up adds the byte above: 10 + 1
  // = 11.
  const RgbaImage image = DecodePng(Png(2, 2, 8, 6, rows));
  EXPECT_EQ(image.Width, 2);
  EXPECT_EQ(image.Pixels, (std::vector<uint8_t>{10, 20, 30, 255, 15, 25, 35, 255,  //
                                                11, 21, 31, 255, 15, 25, 35, 255}));
}

TEST(PngImageTest, DecodesAverageAndPaethFilters) {
  // 2 x 2 grey: Average then Paeth.
  const RgbaImage image = DecodePng(Png(2, 2, 8, 0, Bytes({3, 100, 20, 4, 20, 5})));
  const std::vector<uint8_t> greys = {100, 70, 120, 105};
  for (size_t i = 0; i < greys.size(); ++i) {
    EXPECT_EQ(image.Pixels[i * 4], greys[i]) << i;
    EXPECT_EQ(image.Pixels[i * 4 + 3], 255);
  }
}

TEST(PngImageTest, DecodesPalettesWithTransparencyAndSmallDepths) {
  const std::string palette = Chunk("PLTE", Bytes({255, 0, 0, 0, 0, 255}));
  // One alpha entry for two colours: index 0 turns transparent, while index 1, which has no entry,
  // stays opaque.
  const std::string alpha = Chunk("tRNS", Bytes({0}));
  // Three 4-bit indices: 1, 0, 1.
  const RgbaImage image = DecodePng(Png(3, 1, 4, 3, Bytes({0, 0x10, 0x10}), palette + alpha));
  EXPECT_EQ(image.Pixels, (std::vector<uint8_t>{0, 0, 255, 255, 255, 0, 0, 0, 0, 0, 255, 255}));
  // 1-bit grey scales 1 to white; 16-bit grey keeps the high byte.
  EXPECT_EQ(DecodePng(Png(2, 1, 1, 0, Bytes({0, 0x40}))).Pixels,
            (std::vector<uint8_t>{0, 0, 0, 255, 255, 255, 255, 255}));
  EXPECT_EQ(DecodePng(Png(1, 1, 16, 0, Bytes({0, 0x12, 0x34}))).Pixels,
            (std::vector<uint8_t>{0x12, 0x12, 0x12, 255}));
}

TEST(PngImageTest, RefusesWhatItCannotDecode) {
  const std::string good = Png(1, 1, 8, 2, Bytes({0, 1, 2, 3}));
  // Cutting 20 bytes removes the 12-byte IEND chunk, the CRC of IDAT and the last four bytes of
  // its compressed data.
  const std::string cases[] = {
      "GIF89a",
      good.substr(0, good.size() - 20),
      Png(1, 1, 8, 2, Bytes({0, 1, 2})),            // too little image data
      Png(1, 1, 8, 2, Bytes({9, 1, 2, 3})),         // unknown filter
      Png(1, 1, 8, 2, Bytes({0, 1, 2, 3}), "", 1),  // interlaced
      Png(1, 1, 3, 2, Bytes({0, 1})),               // bad depth
      Png(1, 1, 8, 5, Bytes({0, 1})),               // bad colour type
      Png(1, 1, 8, 3, Bytes({0, 0})),               // index without a palette
      Png(100000, 100000, 8, 0, Bytes({0})),        // too large
  };
  for (const std::string& file : cases) EXPECT_THROW(DecodePng(file), EImageError);
  EXPECT_TRUE(IsPng(good));
}

}  // namespace
}  // namespace qex
