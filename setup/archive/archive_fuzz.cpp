// Reads arbitrary bytes as a plain header and as a whole 7z archive, decoding every folder: the
// reader must fail with an ArchiveError, never crash, hang or allocate without bound. The
// archive's header checksums are rewritten to match, so mutations reach past them.
//
// Input: one byte of options, then the archive. Option bit 0: the password ("password") is
// given when the archive asks for one; without it an encrypted archive fails as one opened
// without a password. The seeds are made for fuzz mode (testdata/make_fuzz_seeds.sh): their AES
// keys take few rounds.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "setup/archive/codecs/crc32.h"
#include "setup/archive/header_parser.h"
#include "setup/archive/header_reader.h"
#include "setup/archive/sevenzip_archive.h"

namespace {

uint64_t Load64(const std::vector<uint8_t>& bytes, size_t at) {
  uint64_t value = 0;
  for (int i = 7; i >= 0; --i) value = (value << 8) | bytes[at + i];
  return value;
}

void Store32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

std::vector<uint8_t> WithMatchingChecksums(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  if (size < 32) return bytes;
  const uint64_t offset = Load64(bytes, 12);
  const uint64_t length = Load64(bytes, 20);
  if (offset <= size - 32 && length <= size - 32 - offset) {
    Store32(bytes, 28, qex::archive::Crc32(bytes.data() + 32 + offset, length));
  }
  Store32(bytes, 8, qex::archive::Crc32(bytes.data() + 12, 20));
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t input_size) {
  using namespace qex::archive;
  if (input_size == 0) return 0;
  const bool with_password = (input[0] & 1) != 0;
  const uint8_t* data = input + 1;
  const size_t size = input_size - 1;
  try {
    HeaderReader header(std::span<const uint8_t>(data, size));
    ParseHeader(header);
  } catch (const ArchiveError&) {
  }
  try {
    SevenZipArchive archive(std::make_unique<MemorySource>(WithMatchingChecksums(data, size)),
                            [with_password] {
                              if (!with_password) {
                                throw ArchiveError(ArchiveFault::kWrongPassword, "no password");
                              }
                              return std::u16string(u"password");
                            });
    std::vector<uint8_t> buffer(1 << 16);
    // Declared sizes may be huge; a megabyte of output exercises the decoders enough (their
    // tests push megabytes through them), and keeps a run to many inputs a second.
    size_t budget = size_t{1} << 20;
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
