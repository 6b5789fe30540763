#pragma once

#include "setup/archive/byte_stream.h"

namespace qex::archive {

// The stored method: bytes pass unchanged.
class CopyDecoder : public InStream {
 public:
  explicit CopyDecoder(InStream& in) : in_(in) {}
  size_t Read(uint8_t* buffer, size_t size) override { return in_.Read(buffer, size); }

 private:
  InStream& in_;
};

}  // namespace qex::archive
