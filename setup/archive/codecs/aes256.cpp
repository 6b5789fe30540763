/*
 * Decrypts AES blocks with 32-bit table lookups in place of byte-by-byte field arithmetic. The
 * S-box, its inverse and the mixing tables are computed at compile time from multiplication in
 * GF(2^8). The constructor expands the key once into round keys, stored in the order decryption
 * uses them. DecryptBlock then combines those with the tables, holding the state as four
 * big-endian column words and changing no member.
 */
#include "setup/archive/codecs/aes256.h"

#include <array>

namespace qex::archive {
namespace {

// Doubles in GF(2^8): a bit shifted out of the top is folded back as 0x1B, so 0x80 becomes 0x1B.
constexpr uint8_t Times2(uint8_t x) {
  return static_cast<uint8_t>((x << 1) ^ ((x & 0x80) ? 0x1B : 0));
}

constexpr uint8_t Multiply(uint8_t a, uint8_t b) {
  uint8_t product = 0;
  while (b != 0) {
    if (b & 1) product ^= a;
    a = Times2(a);
    b >>= 1;
  }
  return product;
}

struct Tables {
  std::array<uint8_t, 256> sbox{};
  std::array<uint8_t, 256> inverse_sbox{};
  // inverse_mix[k][x]: InvMixColumns of a column holding InvSubBytes(x) in row k.
  std::array<std::array<uint32_t, 256>, 4> inverse_mix{};
};

constexpr Tables MakeTables() {
  Tables t;
  // Powers of the generator 3 give the multiplicative inverses: 3^-i = 3^(255-i).
  std::array<uint8_t, 256> power{};
  std::array<uint8_t, 256> log{};
  uint8_t p = 1;
  for (int i = 0; i < 255; ++i) {
    power[i] = p;
    log[p] = static_cast<uint8_t>(i);
    p = Multiply(p, 3);
  }
  for (int x = 0; x < 256; ++x) {
    // The modulo sends x = 1, whose log is 0, to power[0] = 1 instead of the unfilled power[255].
    // Zero has no inverse and stands for itself, so sbox[0] is 0x63.
    const uint8_t inverse = x == 0 ? 0 : power[(255 - log[x]) % 255];
    // The affine transform: b ^ rotl(b,1) ^ rotl(b,2) ^ rotl(b,3) ^ rotl(b,4) ^ 0x63.
    unsigned s = inverse;
    unsigned v = inverse;
    for (int i = 0; i < 4; ++i) {
      v = ((v << 1) | (v >> 7)) & 0xFF;
      s ^= v;
    }
    t.sbox[x] = static_cast<uint8_t>(s ^ 0x63);
    t.inverse_sbox[t.sbox[x]] = static_cast<uint8_t>(x);
  }
  for (int x = 0; x < 256; ++x) {
    const uint8_t b = t.inverse_sbox[x];
    const uint32_t column = (uint32_t{Multiply(b, 0x0E)} << 24) |
                            (uint32_t{Multiply(b, 0x09)} << 16) |
                            (uint32_t{Multiply(b, 0x0D)} << 8) | Multiply(b, 0x0B);
    for (int k = 0; k < 4; ++k) {
      // Table k is table 0 rotated right by k bytes; k = 0 is kept apart because shifting 32 bits
      // by 32 is undefined.
      t.inverse_mix[k][x] = k == 0 ? column : (column >> (8 * k)) | (column << (32 - 8 * k));
    }
  }
  return t;
}

constexpr Tables kTables = MakeTables();

uint32_t SubWord(uint32_t w) {
  const auto& s = kTables.sbox;
  return (uint32_t{s[w >> 24]} << 24) | (uint32_t{s[(w >> 16) & 0xFF]} << 16) |
         (uint32_t{s[(w >> 8) & 0xFF]} << 8) | s[w & 0xFF];
}

// InvMixColumns of a round-key word, through the tables (which undo the S-box first).
uint32_t InverseMixWord(uint32_t w) {
  const auto& s = kTables.sbox;
  const auto& m = kTables.inverse_mix;
  return m[0][s[w >> 24]] ^ m[1][s[(w >> 16) & 0xFF]] ^ m[2][s[(w >> 8) & 0xFF]] ^
         m[3][s[w & 0xFF]];
}

uint32_t LoadBigEndian(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

}  // namespace

Aes256Decryptor::Aes256Decryptor(const std::array<uint8_t, 32>& key) {
  constexpr int kWords = 4 * (kRounds + 1);
  uint32_t w[kWords];
  for (int i = 0; i < 8; ++i) w[i] = LoadBigEndian(key.data() + 4 * i);
  uint32_t rcon = 1;
  for (int i = 8; i < kWords; ++i) {
    uint32_t temp = w[i - 1];
    if (i % 8 == 0) {
      temp = SubWord((temp << 8) | (temp >> 24)) ^ (rcon << 24);
      rcon = Times2(static_cast<uint8_t>(rcon));
    } else if (i % 8 == 4) {
      // This extra substitution, halfway through eight words, belongs to 256-bit keys alone.
      temp = SubWord(temp);
    }
    w[i] = w[i - 8] ^ temp;
  }
  // Decryption uses the round keys backwards, the inner ones passed through InvMixColumns.
  for (int round = 0; round <= kRounds; ++round) {
    for (int c = 0; c < 4; ++c) {
      const uint32_t word = w[4 * (kRounds - round) + c];
      // The outer two keys are not combined with mixed columns, so they stay as expanded.
      round_keys_[4 * round + c] = (round == 0 || round == kRounds) ? word : InverseMixWord(word);
    }
  }
}

void Aes256Decryptor::DecryptBlock(const uint8_t* in, uint8_t* out) const {
  const auto& m = kTables.inverse_mix;
  const auto& inv = kTables.inverse_sbox;
  uint32_t s[4];
  for (int c = 0; c < 4; ++c) s[c] = LoadBigEndian(in + 4 * c) ^ round_keys_[c];
  for (int round = 1; round < kRounds; ++round) {
    uint32_t t[4];
    for (int c = 0; c < 4; ++c) {
      // Undoing ShiftRows takes row r from column c - r: for c = 0, row 1 comes from column 3.
      // Writing c - 1 as (c + 3) & 3 keeps the index from going negative.
      t[c] = m[0][s[c] >> 24] ^ m[1][(s[(c + 3) & 3] >> 16) & 0xFF] ^
             m[2][(s[(c + 2) & 3] >> 8) & 0xFF] ^ m[3][s[(c + 1) & 3] & 0xFF] ^
             round_keys_[4 * round + c];
    }
    for (int c = 0; c < 4; ++c) s[c] = t[c];
  }
  const uint32_t* last = round_keys_ + 4 * kRounds;
  // The last round has no column mixing, hence the plain inverse S-box. The input was fully loaded
  // above, so `out` may overwrite it.
  for (int c = 0; c < 4; ++c) {
    const uint32_t word =
        ((uint32_t{inv[s[c] >> 24]} << 24) | (uint32_t{inv[(s[(c + 3) & 3] >> 16) & 0xFF]} << 16) |
         (uint32_t{inv[(s[(c + 2) & 3] >> 8) & 0xFF]} << 8) | inv[s[(c + 1) & 3] & 0xFF]) ^
        last[c];
    for (int k = 0; k < 4; ++k) out[4 * c + k] = static_cast<uint8_t>(word >> (24 - 8 * k));
  }
}

}  // namespace qex::archive
