/*
 * Checks the LZMA and LZMA2 decoders against fixture files, hand-made bytes and, where the tool is
 * present, fresh xz output. DecodeLzma and DecodeLzma2 put the input in a memory stream, build a
 * decoder and read it to the end, and the tests compare the whole output or look at the
 * ArchiveError thrown. Known and unknown unpacked sizes are both used because they end a stream in
 * different ways: by byte count or by its end marker.
 */
#include "setup/archive/codecs/lzma_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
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

// An .lzma file: five properties bytes, the unpacked size (all ones: unknown), the stream.
struct LzmaAlone {
  std::vector<uint8_t> props;
  uint64_t size = 0;
  std::vector<uint8_t> stream;
};

// The size is little-endian in bytes 5 to 12, so the loop runs downwards to take the highest byte
// first. The file must have at least 13 bytes.
LzmaAlone SplitLzmaAlone(const std::vector<uint8_t>& file) {
  LzmaAlone parts;
  parts.props.assign(file.begin(), file.begin() + 5);
  for (int i = 12; i >= 5; --i) parts.size = (parts.size << 8) | file[i];
  parts.stream.assign(file.begin() + 13, file.end());
  return parts;
}

std::vector<uint8_t> DecodeLzma(const std::vector<uint8_t>& stream,
                                const std::vector<uint8_t>& props, uint64_t size,
                                size_t piece = 1 << 16, size_t max_read = SIZE_MAX) {
  MemoryInStream in(stream, max_read);
  LzmaDecoder decoder(in, props, size);
  return ReadAll(decoder, piece);
}

std::vector<uint8_t> DecodeLzma2(const std::vector<uint8_t>& stream, uint8_t props, uint64_t size,
                                 size_t piece = 1 << 16, size_t max_read = SIZE_MAX) {
  MemoryInStream in(stream, max_read);
  Lzma2Decoder decoder(in, {props}, size);
  return ReadAll(decoder, piece);
}

// When nothing is thrown, the failure is recorded and kReadError is returned, a fault that no
// caller here expects, so the comparison fails as well.
ArchiveFault FaultOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const ArchiveError& e) {
    return e.fault();
  }
  ADD_FAILURE() << "no ArchiveError";
  return ArchiveFault::kReadError;
}

// Reading in odd pieces and from a source that hands out few bytes at a time must not change
// the result: window wraps, refills and pending matches all fall at different places.
struct Slicing {
  size_t piece;
  size_t max_read;
};
// The first entry is the plain case; the others pair one-byte or odd-sized reads with sources
// limited to 7, 1 or 65537 bytes.
const Slicing kSlicings[] = {{1 << 16, SIZE_MAX}, {1, 7}, {4093, 1}, {100000, 65537}};

// With kUnknownSize the decoder has to find the end marker. With the exact size it stops on the
// byte count and does not look for the marker, and the window may be smaller than the dictionary.
TEST(LzmaDecoderTest, DecodesFixtureWithEndMarkerAndWithKnownSize) {
  const std::vector<uint8_t> expected = Fixture("mixed.bin");
  const LzmaAlone file = SplitLzmaAlone(Fixture("mixed.lzma"));
  ASSERT_EQ(file.size, kUnknownSize);
  for (const Slicing& s : kSlicings) {
    SCOPED_TRACE(s.piece);
    EXPECT_EQ(DecodeLzma(file.stream, file.props, kUnknownSize, s.piece, s.max_read), expected);
    EXPECT_EQ(DecodeLzma(file.stream, file.props, expected.size(), s.piece, s.max_read), expected);
  }
}

// The size may cut the stream anywhere, even inside a match, and the window is then at most 12352
// bytes, 12345 rounded up to a multiple of 16. Size 0 ends before any input is decoded, though the
// properties are still checked.
TEST(LzmaDecoderTest, StopsAtTheUnpackedSize) {
  const std::vector<uint8_t> expected = Fixture("mixed.bin");
  const LzmaAlone file = SplitLzmaAlone(Fixture("mixed.lzma"));
  const std::vector<uint8_t> prefix(expected.begin(), expected.begin() + 12345);
  EXPECT_EQ(DecodeLzma(file.stream, file.props, prefix.size()), prefix);
  EXPECT_TRUE(DecodeLzma(file.stream, file.props, 0).empty());
}

TEST(LzmaDecoderTest, RejectsBadPropertiesAndDamagedStreams) {
  const std::vector<uint8_t> expected = Fixture("mixed.bin");
  const LzmaAlone file = SplitLzmaAlone(Fixture("mixed.lzma"));
  const std::vector<uint8_t> half(file.stream.begin(),
                                  file.stream.begin() + file.stream.size() / 2);
  // One missing byte is noticed even if it was zero, because the decoder checks whether it
  // consumed padding. The case uses kUnknownSize so that the end marker is needed.
  const std::vector<uint8_t> no_tail(file.stream.begin(), file.stream.end() - 1);
  std::vector<uint8_t> bad_start = file.stream;
  bad_start[0] = 1;
  struct Case {
    const char* name;
    std::vector<uint8_t> stream;
    std::vector<uint8_t> props;
    uint64_t size;
    ArchiveFault fault;
  };
  // 225 is the first invalid lc/lp/pb byte, as 224 stands for 8, 4 and 4. The huge dictionary
  // needs kUnknownSize, since a known size would shrink the window below the limit, and it is
  // unsupported rather than damaged. With one byte too many stated, the end marker arrives while
  // one byte is still due.
  const Case cases[] = {
      {"lc/lp/pb byte out of range",
       file.stream,
       {225, 0, 0, 1, 0},
       kUnknownSize,
       ArchiveFault::kDataError},
      {"four properties bytes",
       file.stream,
       {0x5D, 0, 0, 1},
       kUnknownSize,
       ArchiveFault::kDataError},
      {"dictionary beyond any real one",
       file.stream,
       {0x5D, 0xFF, 0xFF, 0xFF, 0xFF},
       kUnknownSize,
       ArchiveFault::kUnsupported},
      {"truncated in the middle", half, file.props, expected.size(), ArchiveFault::kDataError},
      {"truncated before the end marker", no_tail, file.props, kUnknownSize,
       ArchiveFault::kDataError},
      {"end marker before the stated size", file.stream, file.props, expected.size() + 1,
       ArchiveFault::kDataError},
      {"range coder start byte not zero", bad_start, file.props, kUnknownSize,
       ArchiveFault::kDataError},
      {"shorter than the range coder start", {0, 0, 0}, file.props, 10, ArchiveFault::kDataError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FaultOf([&] { DecodeLzma(c.stream, c.props, c.size); }), c.fault);
  }
}

// Property 0 is a 4 KiB dictionary, as in the xz cases below. The fixture is longer than that, so
// the history has to slide while chunks change type.
TEST(Lzma2DecoderTest, DecodesFixtureAcrossStoredAndLzmaChunks) {
  const std::vector<uint8_t> expected = Fixture("mixed.bin");
  const std::vector<uint8_t> stream = Fixture("mixed.lzma2");
  for (const Slicing& s : kSlicings) {
    SCOPED_TRACE(s.piece);
    EXPECT_EQ(DecodeLzma2(stream, 0, expected.size(), s.piece, s.max_read), expected);
    EXPECT_EQ(DecodeLzma2(stream, 0, kUnknownSize, s.piece, s.max_read), expected);
  }
}

// A stored chunk's size is two big-endian bytes holding the length minus one, so 0x00, 0x02
// announces three bytes. A lone end byte is a valid empty stream.
TEST(Lzma2DecoderTest, DecodesHandMadeStoredChunks) {
  // Stored chunk with dictionary reset "abc", stored chunk without reset "de", end.
  const std::vector<uint8_t> stream = {0x01, 0x00, 0x02, 'a', 'b', 'c',
                                       0x02, 0x00, 0x01, 'd', 'e', 0x00};
  const std::vector<uint8_t> expected = {'a', 'b', 'c', 'd', 'e'};
  EXPECT_EQ(DecodeLzma2(stream, 16, 5), expected);
  EXPECT_EQ(DecodeLzma2(stream, 16, kUnknownSize), expected);
  EXPECT_TRUE(DecodeLzma2({0x00}, 16, kUnknownSize).empty());
}

TEST(Lzma2DecoderTest, RejectsMalformedStreams) {
  const std::vector<uint8_t> mixed = Fixture("mixed.bin");
  const std::vector<uint8_t> stream = Fixture("mixed.lzma2");
  // Paired with kUnknownSize below, where the end byte is what ends the stream.
  const std::vector<uint8_t> no_end(stream.begin(), stream.end() - 1);
  const std::vector<uint8_t> half(stream.begin(), stream.begin() + stream.size() / 2);
  std::vector<uint8_t> props_dropped = stream;
  props_dropped[0] = 0xA1;  // the first LZMA chunk claims no new properties
  struct Case {
    const char* name;
    std::vector<uint8_t> stream;
    uint8_t props;
    uint64_t size;
  };
  // The last two fixture cases move the stated size one byte either way, so both too much and too
  // little data must be noticed. All cases expect kDataError, so the struct has no fault field.
  const Case cases[] = {
      {"dictionary property above 40", stream, 41, mixed.size()},
      {"first chunk without dictionary reset", {0x02, 0x00, 0x00, 'a', 0x00}, 16, kUnknownSize},
      {"reserved control byte", {0x03, 0x00}, 16, kUnknownSize},
      {"LZMA chunk without properties", props_dropped, 0, mixed.size()},
      {"stored chunk cut short", {0x01, 0x00, 0x05, 'a', 'b'}, 16, kUnknownSize},
      {"missing end byte", no_end, 0, kUnknownSize},
      {"truncated in the middle", half, 0, mixed.size()},
      {"more data than the unpacked size", stream, 0, mixed.size() - 1},
      {"end byte before the unpacked size", stream, 0, mixed.size() + 1},
      {"empty input", {}, 16, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FaultOf([&] { DecodeLzma2(c.stream, c.props, c.size); }), ArchiveFault::kDataError);
  }
}

// Damaged data may decode to other bytes, but never to more than the unpacked size, and never
// crashes or hangs.
TEST(Lzma2DecoderTest, FlippedBitsGiveAnErrorOrTheStatedSize) {
  const std::vector<uint8_t> mixed = Fixture("mixed.bin");
  const std::vector<uint8_t> stream = Fixture("mixed.lzma2");
  // 97 leaves 1 when divided by 8, so successive steps flip bits 0, 1, 2 and so on through all
  // eight positions.
  for (size_t at = 0; at < stream.size(); at += 97) {
    std::vector<uint8_t> damaged = stream;
    damaged[at] ^= static_cast<uint8_t>(1u << (at % 8));
    try {
      // The contents are not compared, since a flipped literal can decode without an error.
      EXPECT_EQ(DecodeLzma2(damaged, 0, mixed.size()).size(), mixed.size()) << at;
    } catch (const ArchiveError& e) {
      EXPECT_NE(e.fault(), ArchiveFault::kReadError) << at;
    }
  }
}

// Larger inputs packed by xz at test time: several chunks, windows that wrap many times.
TEST(LzmaDecoderTest, DecodesWhatXzPacks) {
  if (!testing::HaveTool("xz")) GTEST_SKIP() << "xz is not available (Windows builds use fixtures)";
  testing::ScratchDir dir;
  const std::string self = ::testing::internal::GetArgvs()[0];
  std::vector<uint8_t> input = testing::ReadFileBytes(self);
  // The test program itself is the input, cut to at most 2 MiB; the min keeps a smaller file from
  // being padded with zeros.
  input.resize(std::min<size_t>(input.size(), 2 << 20));
  testing::WriteFileBytes(dir / "input", input);
  struct Case {
    const char* options;
    bool lzma2;
    uint8_t props;  // LZMA2 dictionary property
  };
  // The second case uses the largest lp and pb, so position contexts depend on four low bits of
  // the position, which must survive wraps of its 64 KiB window. Raw LZMA2 has no header, so the
  // property is given by hand: 16 for 1 MiB, 0 for 4 KiB.
  const Case cases[] = {
      {"--format=lzma --lzma1=preset=9", false, 0},
      {"--format=lzma --lzma1=preset=6,dict=64KiB,lc=0,lp=4,pb=4", false, 0},
      {"--format=raw --lzma2=preset=9e,dict=1MiB", true, 16},
      {"--format=raw --lzma2=preset=1,dict=4KiB", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    const std::string out = (dir / "packed").string();
    ASSERT_TRUE(testing::RunCommand("xz -T1 " + std::string(c.options) + " -c '" +
                                    (dir / "input").string() + "' > '" + out + "'"));
    const std::vector<uint8_t> packed = testing::ReadFileBytes(out);
    if (c.lzma2) {
      EXPECT_EQ(DecodeLzma2(packed, c.props, input.size()), input);
    } else {
      const LzmaAlone file = SplitLzmaAlone(packed);
      // xz ends its .lzma output with an end marker, so the size is left unknown.
      EXPECT_EQ(DecodeLzma(file.stream, file.props, kUnknownSize), input);
    }
  }
}

}  // namespace
}  // namespace qex::archive
