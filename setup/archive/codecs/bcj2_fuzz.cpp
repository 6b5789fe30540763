// Feeds arbitrary bytes to the BCJ2 decoder: two size bytes split the rest into the main, call,
// jump and range-coded streams; a third bounds the unpacked size.
#include <cstddef>
#include <cstdint>

#include "setup/archive/codecs/bcj2_decoder.h"
#include "setup/archive/codecs/testing/memory_in_stream.h"

using qex::archive::testing::MemoryInStream;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const size_t main_size = data[0] * 4;
  const size_t call_size = data[1];
  const size_t jump_size = data[2];
  const uint64_t unpack_size = data[3] * 8;
  data += 4;
  size -= 4;
  size_t sizes[3] = {main_size, call_size, jump_size};
  const uint8_t* parts[4];
  for (int i = 0; i < 3; ++i) {
    if (sizes[i] > size) sizes[i] = size;
    parts[i] = data;
    data += sizes[i];
    size -= sizes[i];
  }
  MemoryInStream main(parts[0], sizes[0]);
  MemoryInStream call(parts[1], sizes[1]);
  MemoryInStream jump(parts[2], sizes[2]);
  MemoryInStream range_coded(data, size);
  try {
    qex::archive::Bcj2Decoder decoder(main, call, jump, range_coded, unpack_size);
    uint8_t out[1024];
    while (decoder.Read(out, sizeof(out)) > 0) {
    }
  } catch (const qex::archive::ArchiveError&) {
    // Refusing malformed input is the expected outcome.
  }
  return 0;
}
