#pragma once

#include <cstdint>
#include <vector>

#include "setup/archive/byte_stream.h"
#include "setup/archive/codecs/lzma_core.h"

namespace qex::archive {

// LZMA decoder. `props` are the coder's five properties bytes (lc/lp/pb byte, dictionary size
// little-endian). The stream ends after `unpack_size` bytes or, with kUnknownSize, at its end
// marker. Memory: a window of min(dictionary, unpack_size) bytes plus the models.
class LzmaDecoder : public LzmaWindowStream {
 public:
  LzmaDecoder(InStream& in, const std::vector<uint8_t>& props, uint64_t unpack_size);

 private:
  void DecodeMore() override;
  void FillInput();

  InStream& in_;
  std::vector<uint8_t> in_buffer_;
  size_t in_pos_ = 0;
  size_t in_end_ = 0;
  bool in_eof_ = false;
  bool started_ = false;
};

}  // namespace qex::archive
