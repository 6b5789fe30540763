#pragma once

#include <cstdint>
#include <vector>

#include "setup/archive/byte_stream.h"
#include "setup/archive/codecs/stream_util.h"

namespace qex::archive {

// Undoes the x86 branch converter: the absolute targets the packer stored in E8 (call) and E9
// (jump) instructions become relative again.
class BcjX86Decoder : public BlockDecoder {
 public:
  explicit BcjX86Decoder(InStream& in);

 private:
  bool Produce() override;
  // Converts buffer_[0, end_) as far as complete instructions allow; returns the bytes done.
  size_t Convert();

  InStream& in_;
  size_t end_ = 0;  // bytes in the buffer; [ready_end_, end_) waits for more input
  bool in_eof_ = false;
  uint32_t stream_pos_ = 0;     // stream offset of buffer_[0]
  uint32_t prev_pos_ = 0u - 5;  // stream offset of the last E8/E9 seen
  uint32_t prev_mask_ = 0;      // which of the bytes before it were E8/E9 too
};

}  // namespace qex::archive
