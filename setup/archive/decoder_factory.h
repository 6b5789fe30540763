#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "setup/archive/archive_database.h"
#include "setup/archive/byte_stream.h"

namespace qex::archive {

// Method ids of the coders the reader knows.
enum MethodId : uint64_t {
  kMethodCopy = 0x00,
  kMethodLzma2 = 0x21,
  kMethodLzma = 0x030101,
  kMethodBcj2 = 0x0303011B,
  kMethodBcjX86 = 0x03030103,
  kMethodDeflate = 0x040108,
  kMethodAes256 = 0x06F10701,
};

// The archive's password as UTF-16. Asked only when an encrypted coder is met; throws
// ArchiveError(kWrongPassword) when none is available.
using PasswordSource = std::function<std::u16string()>;

// The password of one archive and the keys derived from it. The password is asked once, and
// each key (salt and round count) derived once, however many folders use it.
class KeyRing {
 public:
  explicit KeyRing(PasswordSource password) : password_source_(std::move(password)) {}
  std::array<uint8_t, 32> Key(const std::vector<uint8_t>& salt, unsigned cycles_power);

 private:
  PasswordSource password_source_;
  std::optional<std::u16string> password_;
  struct DerivedKey {
    std::vector<uint8_t> salt;
    unsigned cycles_power;
    std::array<uint8_t, 32> key;
  };
  std::vector<DerivedKey> keys_;  // an archive uses one or two
};

// A decoder for one coder, pulling from its inputs (one per coder input, in order) and producing
// `unpack_size` bytes. Unknown methods raise ArchiveError(kUnsupported).
std::unique_ptr<InStream> CreateDecoder(const Coder& coder,
                                        std::vector<std::unique_ptr<InStream>> inputs,
                                        uint64_t unpack_size, KeyRing& keys);

}  // namespace qex::archive
