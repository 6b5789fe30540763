/*
 * Takes the four packed streams out of a 7z archive with StreamsOf, decodes them through
 * DecodeBcj2 and compares the result with the bytes that were packed. The tests vary the read
 * size, the unpacked size and the stream lengths, the three things that decide where decoding
 * pauses, ends or fails. The last test replaces the fixture with an archive made on the spot.
 */
#include "setup/archive/codecs/bcj2_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "setup/archive/codecs/testing/codec_test_support.h"
#include "setup/archive/codecs/testing/memory_in_stream.h"

namespace qex::archive {
namespace {

using testing::Fixture;
using testing::MemoryInStream;
using testing::ReadAll;

const std::vector<uint8_t> kBcj2Method = {0x03, 0x03, 0x01, 0x1B};

// The four stored streams of an archive packed with `-m0=BCJ2` alone, and the unpacked size.
struct Bcj2Streams {
  std::vector<std::vector<uint8_t>> streams;
  uint64_t size = 0;
};

// Checks that BCJ2 is the sole coder, because then the packed streams are the decoder's inputs and
// the first unpacked size is that of its output.
Bcj2Streams StreamsOf(const std::vector<uint8_t>& archive) {
  const testing::SevenZipLayout layout = testing::ParseSevenZipLayout(archive);
  EXPECT_EQ(layout.folders.size(), 1u);
  EXPECT_EQ(layout.folders[0].coders.size(), 1u);
  EXPECT_EQ(layout.folders[0].coders[0].method, kBcj2Method);
  EXPECT_EQ(layout.packed.size(), 4u);
  return {layout.packed, layout.folders[0].unpack_sizes[0]};
}

std::vector<uint8_t> DecodeBcj2(const std::vector<std::vector<uint8_t>>& s, uint64_t size,
                                size_t piece = 1 << 16, size_t max_read = SIZE_MAX) {
  MemoryInStream main(s[0], max_read);
  MemoryInStream call(s[1], max_read);
  MemoryInStream jump(s[2], max_read);
  MemoryInStream range_coded(s[3], max_read);
  Bcj2Decoder decoder(main, call, jump, range_coded, size);
  return ReadAll(decoder, piece);
}

TEST(Bcj2DecoderTest, DecodesFixtureInAnyPieces) {
  const std::vector<uint8_t> expected = Fixture("code.bin");
  const Bcj2Streams bcj2 = StreamsOf(Fixture("code.bcj2.7z"));
  ASSERT_EQ(bcj2.size, expected.size());
  // Pieces of 1 and 3 bytes make reads end inside four-byte operands, and 4097 keeps read
  // boundaries out of step with power-of-two blocks.
  for (size_t piece : {size_t{1} << 16, size_t{1}, size_t{3}, size_t{4097}}) {
    SCOPED_TRACE(piece);
    EXPECT_EQ(DecodeBcj2(bcj2.streams, bcj2.size, piece, piece == 1 ? 2 : SIZE_MAX), expected);
  }
}

TEST(Bcj2DecoderTest, StopsAtTheUnpackedSizeEvenInsideAnOperand) {
  const std::vector<uint8_t> expected = Fixture("code.bin");
  const Bcj2Streams bcj2 = StreamsOf(Fixture("code.bcj2.7z"));
  // Every cut inside a converted operand of the first converted call.
  size_t first_call = 0;
  // Until an operand has been removed, main and the output agree index by index. A byte that
  // differs right after a shared E8 therefore marks the first operand byte, which is what
  // first_call holds.
  for (size_t i = 1; i < expected.size(); ++i) {
    if (expected[i - 1] == 0xE8 && bcj2.streams[0][i - 1] == 0xE8 &&
        bcj2.streams[0][i] != expected[i]) {
      first_call = i;
      break;
    }
  }
  ASSERT_GT(first_call, 0u);
  // With first_call at 10, the cuts run from 9 to 14: 9 ends before the opcode, 10 right after it
  // where no flag is read, 11 to 13 inside the operand, and 14 after all of it.
  for (size_t cut = first_call - 1; cut <= first_call + 4; ++cut) {
    SCOPED_TRACE(cut);
    EXPECT_EQ(DecodeBcj2(bcj2.streams, cut),
              std::vector<uint8_t>(expected.begin(), expected.begin() + cut));
  }
}

TEST(Bcj2DecoderTest, RejectsTruncatedStreams) {
  const Bcj2Streams bcj2 = StreamsOf(Fixture("code.bcj2.7z"));
  for (size_t which = 0; which < 4; ++which) {
    SCOPED_TRACE(which);
    std::vector<std::vector<uint8_t>> cut = bcj2.streams;
    // Three bytes are too few for the five that start the range decoder, so that stream fails on
    // the first Read; the others run dry midway.
    cut[which].resize(which == 3 ? 3 : cut[which].size() / 2);
    try {
      DecodeBcj2(cut, bcj2.size);
      ADD_FAILURE() << "no error";
    } catch (const ArchiveError& e) {
      EXPECT_EQ(e.fault(), ArchiveFault::kDataError);
    }
  }
}

// Native builds also check what this machine's 7zz writes for a real executable.
TEST(Bcj2DecoderTest, DecodesWhat7zzFilters) {
  if (!testing::HaveTool("7zz"))
    GTEST_SKIP() << "7zz is not available (Windows builds use fixtures)";
  testing::ScratchDir dir;
  // The running test program serves as input, since it is real machine code that exists wherever
  // the test runs.
  std::vector<uint8_t> input = testing::ReadFileBytes(::testing::internal::GetArgvs()[0]);
  input.resize(std::min<size_t>(input.size(), 2 << 20));
  testing::WriteFileBytes(dir / "input.exe", input);
  // Header compression is off because ParseSevenZipLayout reads plain headers and throws on
  // others.
  ASSERT_TRUE(testing::RunCommand("7zz a -m0=BCJ2 -mhc=off '" + (dir / "a.7z").string() + "' '" +
                                  (dir / "input.exe").string() + "' >/dev/null"));
  const Bcj2Streams bcj2 = StreamsOf(testing::ReadFileBytes(dir / "a.7z"));
  // Each converted call takes four bytes in this stream, so passing means at least 26 calls.
  EXPECT_GT(bcj2.streams[1].size(), 100u) << "too few converted calls to be a real check";
  EXPECT_EQ(DecodeBcj2(bcj2.streams, bcj2.size), input);
}

}  // namespace
}  // namespace qex::archive
