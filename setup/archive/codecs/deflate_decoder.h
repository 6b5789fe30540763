#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "setup/archive/byte_stream.h"

namespace qex::archive {

// Raw Deflate (no zlib or gzip wrapper), inflated by zlib.
class DeflateDecoder : public InStream {
 public:
  explicit DeflateDecoder(InStream& in);
  ~DeflateDecoder() override;
  DeflateDecoder(const DeflateDecoder&) = delete;
  DeflateDecoder& operator=(const DeflateDecoder&) = delete;

  size_t Read(uint8_t* buffer, size_t size) override;

 private:
  struct State;
  InStream& in_;
  std::vector<uint8_t> in_buffer_;
  std::unique_ptr<State> state_;
  bool in_eof_ = false;
  bool finished_ = false;
};

}  // namespace qex::archive
