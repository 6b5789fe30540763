#pragma once

#include <cstdint>
#include <vector>

#include "setup/archive/byte_stream.h"

namespace qex::archive {

// Undoes the x86 branch converter: the absolute targets the packer stored in E8 (call) and E9
// (jump) instructions become relative again.
class BcjX86Decoder : public InStream {
 public:
  explicit BcjX86Decoder(InStream& in);
  size_t Read(uint8_t* buffer, size_t size) override;

 private:
  // Converts buffer_[0, end_) as far as complete instructions allow; returns the bytes done.
  size_t Convert();

  InStream& in_;
  std::vector<uint8_t> buffer_;
  size_t ready_pos_ = 0;  // converted bytes not yet handed out: [ready_pos_, ready_end_)
  size_t ready_end_ = 0;
  size_t end_ = 0;  // bytes in the buffer; [ready_end_, end_) waits for more input
  bool in_eof_ = false;
  uint32_t stream_pos_ = 0;        // stream offset of buffer_[0]
  uint32_t prev_pos_ = 0u - 5;     // stream offset of the last E8/E9 seen
  uint32_t prev_mask_ = 0;         // which of the bytes before it were E8/E9 too
};

}  // namespace qex::archive
