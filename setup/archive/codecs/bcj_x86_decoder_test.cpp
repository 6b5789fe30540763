/*
 * Checks the x86 branch filter on its own with small hand-made inputs, then behind an LZMA2
 * decoder, which is the order needed to undo packing that filters first and compresses second.
 * Expected bytes come from the case table, a fixture or the test program itself.
 */
#include "setup/archive/codecs/bcj_x86_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/archive/codecs/testing/codec_test_support.h"
#include "setup/archive/codecs/lzma2_decoder.h"
#include "setup/archive/codecs/testing/memory_in_stream.h"

namespace qex::archive {
namespace {

using testing::Fixture;
using testing::MemoryInStream;
using testing::ReadAll;

std::vector<uint8_t> Unfilter(const std::vector<uint8_t>& data, size_t piece = 1 << 16,
                              size_t max_read = SIZE_MAX) {
  MemoryInStream in(data, max_read);
  BcjX86Decoder decoder(in);
  return ReadAll(decoder, piece);
}

TEST(BcjX86DecoderTest, RestoresRelativeBranchTargets) {
  struct Case {
    const char* name;
    std::vector<uint8_t> filtered;
    std::vector<uint8_t> expected;
  };
  // A stored target loses the offset of the following instruction: 5 - (0 + 5) = 0 for the call,
  // and 2 - (1 + 5) = -4, or FC FF FF FF, for the jump at offset 1. The far operand stays because
  // its top byte 0x44 is neither 00 nor FF.
  const Case cases[] = {
      {"call at offset 0", {0xE8, 0x05, 0, 0, 0, 0x90}, {0xE8, 0, 0, 0, 0, 0x90}},
      {"jump back", {0x90, 0xE9, 0x02, 0, 0, 0}, {0x90, 0xE9, 0xFC, 0xFF, 0xFF, 0xFF}},
      {"far operand stays", {0xE8, 0x11, 0x22, 0x33, 0x44}, {0xE8, 0x11, 0x22, 0x33, 0x44}},
      {"opcode in the last four bytes stays", {0x90, 0xE8, 1, 2}, {0x90, 0xE8, 1, 2}},
      {"empty", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Unfilter(c.filtered), c.expected);
  }
}

TEST(BcjX86DecoderTest, DecodesFixtureBehindLzma2InAnyPieces) {
  const std::vector<uint8_t> expected = Fixture("code.bin");
  const std::vector<uint8_t> packed = Fixture("code.x86.lzma2");
  for (size_t piece : {size_t{1} << 16, size_t{1}, size_t{5}, size_t{4099}}) {
    SCOPED_TRACE(piece);
    MemoryInStream in(packed, 3001);
    // Property byte 8 means a dictionary of 2 << 15 bytes, or 64 KiB.
    Lzma2Decoder lzma2(in, {8}, expected.size());
    BcjX86Decoder decoder(lzma2);
    EXPECT_EQ(ReadAll(decoder, piece), expected);
  }
}

TEST(BcjX86DecoderTest, DecodesWhatXzFilters) {
  if (!testing::HaveTool("xz")) GTEST_SKIP() << "xz is not available (Windows builds use fixtures)";
  testing::ScratchDir dir;
  std::vector<uint8_t> input = testing::ReadFileBytes(::testing::internal::GetArgvs()[0]);
  input.resize(std::min<size_t>(input.size(), 2 << 20));
  testing::WriteFileBytes(dir / "input", input);
  // The raw format has no container to carry settings, so the decoder below must be given matching
  // ones.
  ASSERT_TRUE(testing::RunCommand("xz -T1 --format=raw --x86 --lzma2=preset=6,dict=1MiB -c '" +
                                  (dir / "input").string() + "' > '" + (dir / "packed").string() +
                                  "'"));
  const std::vector<uint8_t> packed = testing::ReadFileBytes(dir / "packed");
  MemoryInStream in(packed);
  // Property byte 16 gives 2 << 19 bytes, the 1 MiB dictionary requested on the command line.
  Lzma2Decoder lzma2(in, {16}, input.size());
  BcjX86Decoder decoder(lzma2);
  EXPECT_EQ(ReadAll(decoder, 12345), input);
}

}  // namespace
}  // namespace qex::archive
