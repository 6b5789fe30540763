/*
 * Checks inflation against streams that RawDeflate makes with zlib itself, so no packed fixture is
 * needed, and checks that damaged streams end in a data error. The checksum function is tested
 * here too.
 */
#include "setup/archive/codecs/deflate_decoder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <vector>

#include "setup/archive/codecs/testing/codec_test_support.h"
#include "setup/archive/codecs/crc32.h"
#include "setup/archive/codecs/testing/memory_in_stream.h"

namespace qex::archive {
namespace {

using testing::Fixture;
using testing::MemoryInStream;
using testing::ReadAll;

// A raw Deflate stream of `data`, packed with zlib.
std::vector<uint8_t> RawDeflate(const std::vector<uint8_t>& data) {
  z_stream z{};
  EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
  // deflateBound gives the worst-case size, which lets a single deflate call with Z_FINISH
  // complete the stream; the vector is cut to the real length afterwards.
  std::vector<uint8_t> out(deflateBound(&z, data.size()));
  // zlib may declare this pointer without const, but it does not write to the input.
  z.next_in = const_cast<uint8_t*>(data.data());
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

std::vector<uint8_t> Inflate(const std::vector<uint8_t>& packed, size_t piece = 1 << 16,
                             size_t max_read = SIZE_MAX) {
  MemoryInStream in(packed, max_read);
  DeflateDecoder decoder(in);
  return ReadAll(decoder, piece);
}

TEST(DeflateDecoderTest, InflatesInAnyPieces) {
  const std::vector<uint8_t> expected = Fixture("mixed.bin");
  const std::vector<uint8_t> packed = RawDeflate(expected);
  EXPECT_EQ(Inflate(packed), expected);
  // One byte is asked for at a time, so the decoder has to keep its zlib state over thousands of
  // calls or more without losing output.
  EXPECT_EQ(Inflate(packed, 1, 3), expected);
  // Packing nothing still yields a stream with a final block, so it inflates to nothing without an
  // error. A packed stream of zero bytes lacks that block and is rejected in the next test.
  EXPECT_TRUE(Inflate(RawDeflate({})).empty());
}

TEST(DeflateDecoderTest, RejectsTruncatedAndInvalidData) {
  const std::vector<uint8_t> packed = RawDeflate(Fixture("mixed.bin"));
  const std::vector<std::vector<uint8_t>> cases = {
      {packed.begin(), packed.begin() + packed.size() / 2},
      {packed.begin(), packed.end() - 1},
      {0xFF, 0xFF, 0xFF},  // reserved block type
      {},
  };
  for (const auto& data : cases) {
    try {
      Inflate(data);
      ADD_FAILURE() << "no error for " << data.size() << " bytes";
    } catch (const ArchiveError& e) {
      EXPECT_EQ(e.fault(), ArchiveFault::kDataError);
    }
  }
}

TEST(Crc32Test, MatchesTheKnownCheckValueInOneOrManyParts) {
  const std::vector<uint8_t> digits = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
  // This is the standard CRC-32 check value for the digits 1 to 9.
  EXPECT_EQ(Crc32(digits.data(), digits.size()), 0xCBF43926u);
  // The result for the first four digits is passed on as the start value for the other five.
  EXPECT_EQ(Crc32(digits.data() + 4, 5, Crc32(digits.data(), 4)), 0xCBF43926u);
  EXPECT_EQ(Crc32(nullptr, 0), 0u);
}

}  // namespace
}  // namespace qex::archive
