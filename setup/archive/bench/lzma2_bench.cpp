// Measures LZMA2 decoding speed on a raw LZMA2 stream, as `xz --format=raw --lzma2=...` writes:
//   qex_archive_codecs_bench <file> [dictionary MiB, default 64] [runs, default 3]
// Prints the best run's output rate in MB/s (10^6 bytes per second).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "setup/archive/codecs/lzma2_decoder.h"
#include "setup/archive/codecs/testing/memory_in_stream.h"

namespace {

// The smallest LZMA2 dictionary property covering `bytes`.
uint8_t DictionaryProperty(uint64_t bytes) {
  // The sizes run through 2 and 3 times rising powers of two, so the first fit is the smallest.
  // For 64 MiB, p = 27 gives 3 << 24 (48 MiB), too small, and p = 28 gives 2 << 25, an exact fit.
  for (uint8_t p = 0; p < 40; ++p) {
    if ((uint64_t{2u | (p & 1u)} << (p / 2 + 11)) >= bytes) return p;
  }
  // Sizes above 3 GiB, which is what p = 39 gives, end up here.
  return 40;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <raw-lzma2-file> [dictionary-MiB] [runs]\n", argv[0]);
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  const std::vector<uint8_t> packed((std::istreambuf_iterator<char>(file)),
                                    std::istreambuf_iterator<char>());
  if (!file.eof() && packed.empty()) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  const uint64_t dictionary = (argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 64) << 20;
  const int runs = argc > 3 ? std::atoi(argv[3]) : 3;

  std::vector<uint8_t> out(1 << 20);
  double best = 0;
  uint64_t total = 0;
  try {
    for (int run = 0; run < runs; ++run) {
      // A pass uses up the stream and its decoder, so a run builds new ones, before the clock
      // starts to keep setup out of the timing.
      qex::archive::testing::MemoryInStream in(packed);
      qex::archive::Lzma2Decoder decoder(in, {DictionaryProperty(dictionary)},
                                         qex::archive::kUnknownSize);
      total = 0;
      const auto start = std::chrono::steady_clock::now();
      // The output is overwritten and merely counted. Read returns 0 only at the end of the
      // stream, so a short read does not stop the loop.
      for (size_t n; (n = decoder.Read(out.data(), out.size())) > 0;) total += n;
      const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
      const double rate = total / took.count() / 1e6;
      std::printf("run %d: %llu bytes in %.3f s: %.1f MB/s\n", run + 1,
                  static_cast<unsigned long long>(total), took.count(), rate);
      if (rate > best) best = rate;
    }
  } catch (const qex::archive::ArchiveError& e) {
    // One failed run ends the program without a best line.
    std::fprintf(stderr, "decoding failed: %s\n", e.what());
    return 1;
  }
  std::printf("best: %.1f MB/s (%llu packed bytes)\n", best,
              static_cast<unsigned long long>(packed.size()));
  return 0;
}
