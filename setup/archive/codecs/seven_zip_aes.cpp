#include "setup/archive/codecs/seven_zip_aes.h"

#include <algorithm>

#include "setup/archive/byte_stream.h"
#include "setup/archive/codecs/sha256.h"
#include "setup/archive/codecs/stream_util.h"

namespace qex::archive {
namespace {

constexpr unsigned kRawKeyPower = 0x3F;
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
// A fuzzed input may ask for any round count: fuzz mode refuses more than 2^8 rounds, as the
// product refuses more than 2^24, so that a key takes microseconds (the seeds are made for it).
constexpr unsigned kMaxCyclesPower = 8;
#else
constexpr unsigned kMaxCyclesPower = 24;
#endif

}  // namespace

SevenZipAesProps ParseSevenZipAesProps(const std::vector<uint8_t>& props) {
  if (props.empty()) ThrowDataError("invalid AES properties");
  SevenZipAesProps result;
  const uint8_t first = props[0];
  result.num_cycles_power = first & 0x3F;
  if ((first & 0xC0) == 0) return result;
  if (props.size() < 2) ThrowDataError("invalid AES properties");
  const size_t salt_size = ((first >> 7) & 1) + (props[1] >> 4);
  const size_t iv_size = ((first >> 6) & 1) + (props[1] & 0x0F);
  if (props.size() != 2 + salt_size + iv_size) ThrowDataError("invalid AES properties");
  result.salt.assign(props.begin() + 2, props.begin() + 2 + salt_size);
  std::copy_n(props.begin() + 2 + salt_size, iv_size, result.iv.begin());
  return result;
}

std::array<uint8_t, 32> DeriveSevenZipKey(const std::vector<uint8_t>& password_utf16le,
                                          const std::vector<uint8_t>& salt,
                                          unsigned num_cycles_power) {
  std::array<uint8_t, 32> key{};
  if (num_cycles_power == kRawKeyPower) {
    std::vector<uint8_t> raw(salt);
    raw.insert(raw.end(), password_utf16le.begin(), password_utf16le.end());
    std::copy_n(raw.begin(), std::min(raw.size(), key.size()), key.begin());
    return key;
  }
  if (num_cycles_power > kMaxCyclesPower) {
    throw ArchiveError(ArchiveFault::kUnsupported, "AES key derivation too long");
  }
  // One buffer per round: salt, password, counter; the counter bytes are updated in place.
  std::vector<uint8_t> round(salt);
  round.insert(round.end(), password_utf16le.begin(), password_utf16le.end());
  const size_t counter_at = round.size();
  round.resize(counter_at + 8, 0);
  Sha256 sha;
  const uint64_t rounds = uint64_t{1} << num_cycles_power;
  for (uint64_t i = 0; i < rounds; ++i) {
    for (int k = 0; k < 8; ++k) round[counter_at + k] = static_cast<uint8_t>(i >> (8 * k));
    sha.Update(round.data(), round.size());
  }
  const Sha256::Digest digest = sha.Finish();
  std::copy(digest.begin(), digest.end(), key.begin());
  return key;
}

}  // namespace qex::archive
