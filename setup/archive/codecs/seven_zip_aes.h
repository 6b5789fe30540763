#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace qex::archive {

// Properties of the 7z AES-256 coder: key derivation rounds (as a power of two), salt and IV
// (zero-padded to 16 bytes).
struct SevenZipAesProps {
  unsigned num_cycles_power = 0;
  std::vector<uint8_t> salt;
  std::array<uint8_t, 16> iv{};
};

// Parses the coder's properties bytes; malformed ones are a data error.
SevenZipAesProps ParseSevenZipAesProps(const std::vector<uint8_t>& props);

// The 7z key: SHA-256 over 2^num_cycles_power rounds of salt, password (UTF-16LE) and the round
// number as 8 bytes little-endian; power 0x3F means salt and password themselves, zero-padded.
// Powers above 24 (which would take minutes) are refused as unsupported.
std::array<uint8_t, 32> DeriveSevenZipKey(const std::vector<uint8_t>& password_utf16le,
                                          const std::vector<uint8_t>& salt,
                                          unsigned num_cycles_power);

}  // namespace qex::archive
