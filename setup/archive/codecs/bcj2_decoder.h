#pragma once

#include <cstdint>
#include <vector>

#include "setup/archive/byte_stream.h"

namespace qex::archive {

// The four-stream x86 branch filter: `main` holds the code with branch operands removed, `call`
// and `jump` the absolute targets of converted E8 and E9/Jcc branches (big-endian), and
// `range_coded` the range-coded flags telling which branches were converted. The output is
// `unpack_size` bytes long; whether a branch opcode in the last bytes carries a flag depends
// on it.
class Bcj2Decoder : public InStream {
 public:
  Bcj2Decoder(InStream& main, InStream& call, InStream& jump, InStream& range_coded,
              uint64_t unpack_size);
  size_t Read(uint8_t* buffer, size_t size) override;

 private:
  // Buffered reading of one input stream.
  class Input {
   public:
    explicit Input(InStream& in);
    // False at the end of the stream.
    bool Fill();
    uint8_t NextByte();  // a data error at the end of the stream
    const uint8_t* pos = nullptr;
    const uint8_t* end = nullptr;

   private:
    InStream& in_;
    std::vector<uint8_t> buffer_;
  };

  unsigned DecodeBit(uint16_t& prob);

  Input main_;
  Input call_;
  Input jump_;
  Input range_coded_;
  bool started_ = false;
  uint32_t range_ = 0;
  uint32_t code_ = 0;
  uint16_t probs_[258];  // E8 by the byte before it, then E9, then Jcc
  uint8_t prev_ = 0;
  uint64_t out_pos_ = 0;  // output offset of the next byte
  uint64_t unpack_size_;
  uint8_t operand_[4] = {0, 0, 0, 0};  // a restored branch operand: [operand_pos_, operand_end_)
  unsigned operand_pos_ = 0;           // still to be handed out
  unsigned operand_end_ = 0;
};

}  // namespace qex::archive
