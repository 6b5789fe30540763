// Reads arbitrary bytes as a plain header (past the checksums that guard it in an archive) and
// as a whole 7z archive, decoding every folder: the reader must fail with an ArchiveError,
// never crash, hang or allocate without bound.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "setup/archive/header_parser.h"
#include "setup/archive/header_reader.h"
#include "setup/archive/sevenzip_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qex::archive;
  try {
    HeaderReader header(std::span<const uint8_t>(data, size));
    ParseHeader(header);
  } catch (const ArchiveError&) {
  }
  try {
    SevenZipArchive archive(std::make_unique<MemorySource>(std::span<const uint8_t>(data, size)),
                            [] { return std::u16string(u"password"); });
    std::vector<uint8_t> buffer(1 << 16);
    // Declared sizes may be huge; a bounded amount of output exercises the decoders enough.
    size_t budget = size_t{64} << 20;
    for (size_t f = 0; f < archive.streams().folders.size() && budget > 0; ++f) {
      std::unique_ptr<InStream> stream = archive.OpenFolder(f);
      size_t got = 0;
      while (budget > 0 && (got = stream->Read(buffer.data(), buffer.size())) != 0) {
        budget -= std::min(budget, got);
      }
    }
  } catch (const ArchiveError&) {
  } catch (const std::bad_alloc&) {
  }
  return 0;
}
