/*
 * Unpacks a sequence of LZMA2 chunks into the window kept by core_. DecodeMore opens a chunk
 * through StartChunk when none is in progress, then produces output up to the chunk's end or the
 * window's limit, so one chunk may take several calls. The chunk's kind, its remaining output and
 * the position in its packed bytes carry over between them.
 */
#include "setup/archive/codecs/lzma2_decoder.h"

#include <algorithm>
#include <cstring>

#include "setup/archive/codecs/stream_util.h"

namespace qex::archive {
namespace {

// The packed size is a 16-bit field plus one, so this is its largest value.
constexpr size_t kMaxPackedChunk = 1 << 16;

uint32_t Lzma2DictionarySize(const std::vector<uint8_t>& props) {
  if (props.size() != 1 || props[0] > 40) ThrowDataError("invalid LZMA2 properties");
  const unsigned bits = props[0];
  if (bits == 40) return 0xFFFFFFFF;
  // Even values give powers of two and odd ones the sizes halfway between: 0 gives 4 KiB, 1 gives
  // 6 KiB, 2 gives 8 KiB. Value 40 is handled above because 2 << 31 does not fit in 32 bits.
  return (2u | (bits & 1)) << (bits / 2 + 11);
}

}  // namespace

Lzma2Decoder::Lzma2Decoder(InStream& in, const std::vector<uint8_t>& props, uint64_t unpack_size)
    : LzmaWindowStream(Lzma2DictionarySize(props), unpack_size),
      in_(in),
      packed_(kMaxPackedChunk + kLzmaMaxSymbolInput) {}

void Lzma2Decoder::StartChunk() {
  uint8_t control = 0;
  ReadExact(in_, &control, 1);
  if (control == 0) {
    finished_ = true;
    return;
  }
  // Control 1 is a stored chunk and E0 or above an LZMA chunk, both with a dictionary reset. The
  // first chunk must be one of these, as later data may refer back to earlier output.
  if (control == 1 || control >= 0xE0) {
    ResetDictionary();
    core_.ResetState();
    need_dictionary_reset_ = false;
  } else if (need_dictionary_reset_) {
    ThrowDataError("LZMA2 data does not start with a dictionary reset");
  }

  uint8_t header[5];
  uint32_t unpacked;
  if (control >= 0x80) {
    const bool new_props = control >= 0xC0;
    ReadExact(in_, header, new_props ? 5 : 4);
    // The low five bits of the control byte are the top of a 21-bit size minus one, so a chunk
    // unpacks to at most 2 MiB. Control E0 with bytes 00 FF means 256.
    unpacked = ((uint32_t{control} & 0x1F) << 16) + (uint32_t{header[0]} << 8) + header[1] + 1;
    const size_t packed = (size_t{header[2]} << 8) + header[3] + 1;
    if (new_props) {
      const LzmaLiteralProperties props = ParseLzmaPropertiesByte(header[4]);
      if (props.lc + props.lp > 4) ThrowDataError("invalid LZMA2 chunk properties");
      core_.SetProperties(props);
      need_properties_ = false;
    } else if (need_properties_) {
      ThrowDataError("LZMA2 chunk without properties");
    }
    if (control >= 0xA0) core_.ResetState();
    // Starting the range coder takes five bytes, which is why packed_pos_ begins at 5.
    if (packed < 5) ThrowDataError("invalid LZMA2 chunk");
    ReadExact(in_, packed_.data(), packed);
    // The zero padding lets the last symbol of a damaged chunk read past the packed bytes but stay
    // in the buffer; DecodeMore then notices that packed_pos_ has passed packed_end_.
    std::memset(packed_.data() + packed, 0, kLzmaMaxSymbolInput);
    const uint8_t* in = packed_.data();
    core_.StartRangeCoder(in);
    packed_pos_ = 5;
    packed_end_ = packed;
    chunk_ = Chunk::kLzma;
  } else if (control <= 2) {
    ReadExact(in_, header, 2);
    unpacked = (uint32_t{header[0]} << 8) + header[1] + 1;
    chunk_ = Chunk::kStored;
  } else {
    ThrowDataError("invalid LZMA2 chunk type");
  }
  if (remaining() != kUnknownSize && unpacked > remaining()) {
    ThrowDataError("LZMA2 data longer than its unpacked size");
  }
  chunk_left_ = unpacked;
}

void Lzma2Decoder::DecodeMore() {
  if (chunk_left_ == 0) {
    StartChunk();
    if (finished_) return;
  }
  const size_t start = core_.pos();
  // The window may have less room than the chunk needs; the rest then waits in chunk_left_ for the
  // next call.
  const size_t out_limit = std::min(OutLimit(), start + chunk_left_);
  if (chunk_ == Chunk::kStored) {
    ReadExact(in_, core_.write_area(), out_limit - start);
    core_.CommitUncompressed(out_limit - start);
  } else {
    const uint8_t* const begin = packed_.data();
    const uint8_t* in = begin + packed_pos_;
    const LzmaCore::Result result = core_.Decode(in, begin + packed_end_, out_limit);
    packed_pos_ = static_cast<size_t>(in - begin);
    if (packed_pos_ > packed_end_) ThrowDataError("truncated LZMA2 chunk");
    if (result == LzmaCore::Result::kEndMarker) ThrowDataError("end marker inside LZMA2 chunk");
  }
  chunk_left_ -= static_cast<uint32_t>(core_.pos() - start);
  // A match cut short by the window's limit simply continues in the next call, but one still
  // pending when the chunk's output is complete would run into the next chunk.
  if (chunk_left_ == 0 && chunk_ == Chunk::kLzma && core_.pending_match() != 0) {
    ThrowDataError("LZMA2 match crosses its chunk's end");
  }
}

}  // namespace qex::archive
