#pragma once

#include <cstdint>
#include <vector>

#include "setup/archive/byte_stream.h"
#include "setup/archive/codecs/lzma_core.h"

namespace qex::archive {

// LZMA2 decoder: a sequence of stored and LZMA chunks with state, property and dictionary
// resets. `props` is the coder's one properties byte (dictionary size). The stream ends at its
// end byte or after `unpack_size` bytes (kUnknownSize: only at the end byte).
class Lzma2Decoder : public LzmaWindowStream {
 public:
  Lzma2Decoder(InStream& in, const std::vector<uint8_t>& props, uint64_t unpack_size);

 private:
  enum class Chunk { kNone, kStored, kLzma };

  void DecodeMore() override;
  void StartChunk();

  InStream& in_;
  std::vector<uint8_t> packed_;  // the current LZMA chunk's packed bytes
  size_t packed_pos_ = 0;
  size_t packed_end_ = 0;
  Chunk chunk_ = Chunk::kNone;
  uint32_t chunk_left_ = 0;  // unpacked bytes of the current chunk still to come
  bool need_dictionary_reset_ = true;
  bool need_properties_ = true;
};

}  // namespace qex::archive
