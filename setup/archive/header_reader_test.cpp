/*
 * These tests feed HeaderReader small handmade byte strings and compare what it decodes, how many
 * bytes it uses up and when it throws ArchiveError.
 */
#include "setup/archive/header_reader.h"

#include <gtest/gtest.h>

#include "setup/archive/byte_stream.h"

namespace qex::archive {
namespace {

TEST(HeaderReader, ReadsVariableLengthNumbers) {
  // The leading one bits of the first byte count the bytes that follow, low byte first, and its
  // leftover bits go on top. 0xE1 has three, so 02 03 04 give 0x040302 and the leftover 1 becomes
  // bit 24: 0x01040302.
  const struct {
    std::vector<uint8_t> bytes;
    uint64_t value;
  } cases[] = {
      {{0x00}, 0},
      {{0x7F}, 0x7F},
      {{0x80, 0x80}, 0x80},
      {{0xBF, 0xFF}, 0x3FFF},
      {{0xC0, 0x00, 0x40}, 0x4000},
      {{0xE1, 0x02, 0x03, 0x04}, 0x01040302},
      {{0xFF, 1, 2, 3, 4, 5, 6, 7, 8}, 0x0807060504030201},
  };
  for (const auto& c : cases) {
    HeaderReader reader(c.bytes);
    EXPECT_EQ(reader.ReadNumber(), c.value);
    EXPECT_EQ(reader.Remaining(), 0u);
  }
}

TEST(HeaderReader, RefusesReadsPastTheEndAndForgedCounts) {
  const std::vector<uint8_t> bytes = {0xC0, 0x00};
  // Each check builds its own reader, so an earlier read cannot shift the position. 17 bits need
  // three bytes, one more than there are.
  EXPECT_THROW(HeaderReader(bytes).ReadNumber(), ArchiveError);
  EXPECT_THROW(HeaderReader(bytes).ReadUInt32(), ArchiveError);
  EXPECT_THROW(HeaderReader(bytes).ReadBytes(3), ArchiveError);
  EXPECT_THROW(HeaderReader(bytes).ReadBitVector(17), ArchiveError);
  const std::vector<uint8_t> count = {0x7F};
  EXPECT_THROW(HeaderReader(count).ReadCount(10), ArchiveError);
}

TEST(HeaderReader, ReadsBitVectorsMostSignificantBitFirst) {
  const std::vector<uint8_t> bytes = {0xA0, 0x80, 0x00, 0x01};
  HeaderReader reader(bytes);
  EXPECT_EQ(reader.ReadBitVector(3), (std::vector<bool>{true, false, true}));
  // The byte 0x80 is a non-zero "all set" flag, so no bits follow it; the later 0x00 says that a
  // real vector comes next, here 0x01.
  EXPECT_EQ(reader.ReadOptionalBitVector(2), (std::vector<bool>{true, true}));
  EXPECT_EQ(reader.ReadOptionalBitVector(8),
            (std::vector<bool>{false, false, false, false, false, false, false, true}));
}

}  // namespace
}  // namespace qex::archive
