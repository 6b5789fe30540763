// Feeds arbitrary bytes to the LZMA and LZMA2 decoders. The first byte picks the decoder and
// bounds the claimed unpacked size; then come the coder properties and the packed data.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "setup/archive/codecs/lzma2_decoder.h"
#include "setup/archive/codecs/lzma_decoder.h"
#include "setup/archive/codecs/testing/memory_in_stream.h"

using qex::archive::ArchiveError;
using qex::archive::testing::MemoryInStream;

namespace {

void Drain(qex::archive::InStream& decoder) {
  uint8_t out[4096];
  while (decoder.Read(out, sizeof(out)) > 0) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const bool lzma2 = data[0] & 1;
  // Only LZMA2 may claim an unknown size: its chunks still bound the output by the input.
  const uint64_t unpack_size =
      (lzma2 && (data[0] & 2)) ? qex::archive::kUnknownSize : (uint64_t{data[1]} << 12) + data[2];
  data += 3;
  size -= 3;
  const size_t props_size = lzma2 ? 1 : 5;
  if (size < props_size) return 0;
  std::vector<uint8_t> props(data, data + props_size);
  // Keep the dictionary small so the window stays within the fuzzer's memory limit.
  if (!lzma2) props[4] = 0;
  if (lzma2 && props[0] > 18) props[0] = 18;
  MemoryInStream in(data + props_size, size - props_size);
  try {
    if (lzma2) {
      qex::archive::Lzma2Decoder decoder(in, props, unpack_size);
      Drain(decoder);
    } else {
      qex::archive::LzmaDecoder decoder(in, props, unpack_size);
      Drain(decoder);
    }
  } catch (const ArchiveError&) {
    // Refusing malformed input is the expected outcome.
  }
  return 0;
}
