/*
 * Builds small movies bit by bit and checks the frame read back from them. Rect packs the fields,
 * Movie wraps them in a stored movie, and Compressed turns that into the zlib form. The tests pass
 * the results through SwfRectFromMovie to the width and height readers, or place a movie in the
 * fake file system for ReadSwfRect.
 */
#include "setup/dialogs/controls/flash/swf_header.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "platform/fake/fake_platform.h"

namespace qex {
namespace {

// A rectangle of fields of `bits` bits each (most significant bit first), in twips.
std::string Rect(int bits, uint32_t xmin, uint32_t xmax, uint32_t ymin, uint32_t ymax) {
  std::vector<bool> stream;
  const auto put = [&](uint32_t value, int width) {
    for (int bit = width - 1; bit >= 0; --bit) stream.push_back(((value >> bit) & 1u) != 0);
  };
  // The field width itself takes five bits, so `bits` can be at most 31.
  put(static_cast<uint32_t>(bits), 5);
  for (uint32_t field : {xmin, xmax, ymin, ymax}) put(field, bits);
  // Rounds up to whole bytes: 15-bit fields make 5 + 4 * 15 = 65 bits, so 9 bytes with seven zero
  // bits at the end.
  std::string bytes((stream.size() + 7) / 8, '\0');
  for (size_t i = 0; i < stream.size(); ++i) {
    if (stream[i]) bytes[i / 8] = static_cast<char>(bytes[i / 8] | (0x80 >> (i % 8)));
  }
  return bytes;
}

std::string Movie(const std::string& rect) {
  // The explicit lengths keep the zero bytes, at which a plain literal would end. The length field
  // is the same for every movie, as the reader skips it.
  std::string movie = std::string("FWS\x0A", 4) + std::string("\x40\x00\x00\x00", 4) + rect;
  movie += std::string("\x0C\x00\x01\x00", 4);
  return movie;
}

std::string Compressed(const std::string& movie) {
  // compressBound gives the largest size possible; compress then stores the real one in `size`,
  // and the resize drops the rest.
  uLongf size = compressBound(static_cast<uLong>(movie.size() - 8));
  std::string packed(size, '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &size,
           reinterpret_cast<const Bytef*>(movie.data() + 8), static_cast<uLong>(movie.size() - 8));
  packed.resize(size);
  // Version and length stay uncompressed; only the bytes from offset 8 on are packed.
  return "CWS" + movie.substr(3, 5) + packed;
}

TEST(SwfHeaderTest, FrameSizeOfStoredAndCompressedMovies) {
  const struct {
    const char* name;
    std::string movie;
    int width;
    int height;
  } kCases[] = {
      {"15-bit fields", Movie(Rect(15, 0, 11000, 0, 8000)), 550, 400},
      {"compressed", Compressed(Movie(Rect(15, 0, 11000, 0, 8000))), 550, 400},
      {"31-bit fields", Movie(Rect(31, 0, 0x7FFFFFFF, 0, 20)), 0x7FFFFFFF / 20, 1},
      {"twips rounded down", Movie(Rect(12, 0, 39, 0, 19)), 1, 0},
      {"no fields", Movie(Rect(0, 0, 0, 0, 0)), 0, 0},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    const std::string rect = SwfRectFromMovie(test.movie);
    EXPECT_EQ(SwfFrameWidth(rect), test.width);
    EXPECT_EQ(SwfFrameHeight(rect), test.height);
  }
}

TEST(SwfHeaderTest, ShortOrForeignFilesGiveNoFrame) {
  // The full rectangle takes 17 bytes. Cutting the movie to 12 leaves 4 of them, while Xmax alone
  // ends at bit 67 and needs 9, so it reads as 0.
  const std::string whole = Movie(Rect(31, 0, 0x7FFFFFFF, 0, 0x7FFFFFFF));
  const struct {
    const char* name;
    std::string movie;
  } kCases[] = {
      {"empty", ""},
      {"signature only", "FWS"},
      {"rectangle cut short", whole.substr(0, 12)},
      {"not a movie", "GIF89a" + std::string(20, '\xFF')},
      {"damaged compressed body", "CWS\x0A\x40\x00\x00\x00garbage"},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    const std::string rect = SwfRectFromMovie(test.movie);
    EXPECT_EQ(SwfFrameWidth(rect), 0);
    EXPECT_EQ(SwfFrameHeight(rect), 0);
  }
}

TEST(SwfHeaderTest, ReadsTheRectangleOfAMovieFile) {
  platform::FakePlatform fake;
  RunContext ctx{fake.Seams()};
  const std::string rect = Rect(15, 0, 11000, 0, 8000);
  fake.file_system.files["C:\\support\\movie.swf"] = Movie(rect);
  // The expected text is 13 bytes, not 17: 9 of rectangle and the 4 that Movie appends.
  EXPECT_EQ(ReadSwfRect(ctx, "C:\\support\\movie.swf"), Movie(rect).substr(8, 17));
  EXPECT_EQ(ReadSwfRect(ctx, "C:\\support\\missing.swf"), "");
}

}  // namespace
}  // namespace qex
