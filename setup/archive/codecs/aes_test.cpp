/*
 * Checks SHA-256, AES-256 and the 7z key derivation against known results, then combines property
 * parsing, key derivation and CBC on an archive. Hashing and CBC keep state between calls, so
 * their tests also feed the data in uneven pieces. The error tests expect an ArchiveError with a
 * given fault, and getting past the call without one counts as a failure.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/archive/codecs/aes256.h"
#include "setup/archive/codecs/aes_decoder.h"
#include "setup/archive/codecs/testing/codec_test_support.h"
#include "setup/archive/codecs/seven_zip_aes.h"
#include "setup/archive/codecs/sha256.h"
#include "setup/archive/codecs/testing/memory_in_stream.h"

namespace qex::archive {
namespace {

using testing::Fixture;
using testing::MemoryInStream;
using testing::ReadAll;

std::vector<uint8_t> FromHex(const std::string& hex) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
  }
  return out;
}

// `hex` must hold at least N bytes, since copy_n does not check the length of its source.
template <size_t N>
std::array<uint8_t, N> ArrayFromHex(const std::string& hex) {
  const std::vector<uint8_t> bytes = FromHex(hex);
  std::array<uint8_t, N> out{};
  std::copy_n(bytes.begin(), N, out.begin());
  return out;
}

// Puts the low byte first, whatever the machine's own order: U+00E4 becomes E4 00.
std::vector<uint8_t> Utf16Le(const std::u16string& text) {
  std::vector<uint8_t> out;
  for (char16_t c : text) {
    out.push_back(static_cast<uint8_t>(c));
    out.push_back(static_cast<uint8_t>(c >> 8));
  }
  return out;
}

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(Sha256Test, MatchesNistVectorsWhateverThePieces) {
  struct Case {
    std::vector<uint8_t> message;
    const char* digest;
  };
  // The 56-byte message leaves no room for padding and length in its 64-byte block, so they spill
  // into a second.
  const Case cases[] = {
      {{}, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {Bytes("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {Bytes("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::vector<uint8_t>(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Case& c : cases) {
    // Pieces of 63 fall one byte short of a SHA-256 block, so their ends drift through it, while 1
    // << 20 passes the longest message in a single call. The empty message makes no Update call at
    // all.
    for (size_t piece : {size_t{1}, size_t{63}, size_t{1} << 20}) {
      Sha256 sha;
      for (size_t at = 0; at < c.message.size(); at += piece) {
        sha.Update(c.message.data() + at, std::min(piece, c.message.size() - at));
      }
      const Sha256::Digest digest = sha.Finish();
      EXPECT_EQ(std::vector<uint8_t>(digest.begin(), digest.end()), FromHex(c.digest))
          << c.message.size() << " bytes in pieces of " << piece;
    }
  }
}

TEST(Aes256Test, DecryptsTheFips197Block) {
  const Aes256Decryptor aes(
      ArrayFromHex<32>("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f"));
  const std::vector<uint8_t> cipher = FromHex("8ea2b7ca516745bfeafc49904b496089");
  uint8_t plain[16];
  aes.DecryptBlock(cipher.data(), plain);
  EXPECT_EQ(std::vector<uint8_t>(plain, plain + 16), FromHex("00112233445566778899aabbccddeeff"));
}

TEST(Aes256CbcDecoderTest, DecryptsTheSp800_38aVectorInAnyPieces) {
  const auto key =
      ArrayFromHex<32>("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
  const auto iv = ArrayFromHex<16>("000102030405060708090a0b0c0d0e0f");
  const std::vector<uint8_t> cipher = FromHex(
      "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
      "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b");
  const std::vector<uint8_t> plain = FromHex(
      "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
      "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
  // Neither 5 nor 7 divides the 16-byte block, so pieces of these sizes cut through blocks. The
  // four blocks also test the chain: the first uses the IV, the later ones the ciphertext before
  // them.
  for (size_t max_read : {SIZE_MAX, size_t{5}}) {
    MemoryInStream in(cipher, max_read);
    Aes256CbcDecoder decoder(in, key, iv);
    EXPECT_EQ(ReadAll(decoder, 7), plain);
  }
}

TEST(Aes256CbcDecoderTest, RejectsAPartialBlock) {
  // 33 bytes are two blocks and one byte. The decoder is built outside the try, so the expected
  // error has to come from reading, not from the constructor.
  const std::vector<uint8_t> cipher(33, 0);
  MemoryInStream in(cipher);
  Aes256CbcDecoder decoder(in, {}, {});
  try {
    ReadAll(decoder);
    ADD_FAILURE() << "no error";
  } catch (const ArchiveError& e) {
    EXPECT_EQ(e.fault(), ArchiveFault::kDataError);
  }
}

TEST(SevenZipAesTest, DerivesKeys) {
  struct Case {
    std::u16string password;
    std::vector<uint8_t> salt;
    unsigned power;
    const char* key;
  };
  // Expected keys computed independently with Python's hashlib.
  const Case cases[] = {
      {u"p\u00e4ssword", FromHex("000102030405060708090a0b0c0d0e0f"), 6,
       "b53d5060a5652113b7090652e28b2bd3605c0fa6bbbca1734cb15bfb1085a199"},
      {u"", {}, 0, "af5570f5a1810b7af78caf4bc70a660f0df51e42baf91d4de5b2328de0e83dfc"},
      {u"ab", {}, 10, "e57d765e766f5b8e571a80ac48651939218d29e7525ee9be47414a4043ea5d0f"},
      // Power 0x3F: salt and password themselves, zero-padded.
      {u"ab",
       {0xAA, 0xBB},
       0x3F,
       "aabb610062000000000000000000000000000000000000000000000000000000"},
  };
  for (const Case& c : cases) {
    // The password goes in as UTF-16LE, which the last case shows plainly: salt AA BB and "ab"
    // give aa bb 61 00 62 00, then 26 zero bytes.
    const std::array<uint8_t, 32> key = DeriveSevenZipKey(Utf16Le(c.password), c.salt, c.power);
    EXPECT_EQ(std::vector<uint8_t>(key.begin(), key.end()), FromHex(c.key)) << c.power;
  }
  // 25 is refused although the larger 0x3F passes above, so 0x3F is a special value rather than
  // part of the range.
  try {
    DeriveSevenZipKey(Utf16Le(u"x"), {}, 25);
    ADD_FAILURE() << "an absurd round count was accepted";
  } catch (const ArchiveError& e) {
    EXPECT_EQ(e.fault(), ArchiveFault::kUnsupported);
  }
}

TEST(SevenZipAesTest, ParsesProperties) {
  // A single byte with its top two bits clear means neither salt nor IV, so the IV stays all zero.
  const SevenZipAesProps plain = ParseSevenZipAesProps({0x13});
  EXPECT_EQ(plain.num_cycles_power, 0x13u);
  EXPECT_TRUE(plain.salt.empty());
  EXPECT_EQ(plain.iv, (std::array<uint8_t, 16>{}));

  // Salt of 1 + 1 bytes, IV of 1 + 2 bytes.
  const SevenZipAesProps full = ParseSevenZipAesProps({0xD3, 0x12, 0xA1, 0xA2, 1, 2, 3});
  // The low six bits of 0xD3 are 0x13. Its top two bits add 1 to each length, and the nibbles of
  // 0x12 add 1 and 2. Zeros fill the IV after its three given bytes.
  EXPECT_EQ(full.num_cycles_power, 0x13u);
  EXPECT_EQ(full.salt, (std::vector<uint8_t>{0xA1, 0xA2}));
  EXPECT_EQ(full.iv, (std::array<uint8_t, 16>{1, 2, 3}));

  // In order: nothing at all, no length byte, five bytes promised but one given, and one promised
  // but none given.
  const std::vector<std::vector<uint8_t>> bad = {{}, {0xD3}, {0xD3, 0x12, 0xA1}, {0x53, 0x00}};
  for (const auto& props : bad) {
    try {
      ParseSevenZipAesProps(props);
      ADD_FAILURE() << "accepted " << props.size() << " bytes";
    } catch (const ArchiveError& e) {
      EXPECT_EQ(e.fault(), ArchiveFault::kDataError);
    }
  }
}

// An archive that 7zz encrypted: its coder properties, key derivation and CBC together.
TEST(SevenZipAesTest, DecryptsWhat7zzEncrypted) {
  const std::vector<uint8_t> expected = Fixture("small.txt");
  const testing::SevenZipLayout layout = testing::ParseSevenZipLayout(Fixture("small.aes.7z"));
  ASSERT_EQ(layout.folders.size(), 1u);
  const testing::SevenZipCoder& aes = layout.folders[0].coders.at(0);
  ASSERT_EQ(aes.method, (std::vector<uint8_t>{0x06, 0xF1, 0x07, 0x01}));
  const SevenZipAesProps props = ParseSevenZipAesProps(aes.props);
  const std::array<uint8_t, 32> key =
      DeriveSevenZipKey(Utf16Le(u"qex-secret"), props.salt, props.num_cycles_power);
  MemoryInStream in(layout.packed.at(0));
  Aes256CbcDecoder decoder(in, key, props.iv);
  std::vector<uint8_t> plain = ReadAll(decoder);
  // Encryption works on whole blocks, so the output may be longer than the file; the tail is cut
  // before comparing.
  ASSERT_GE(plain.size(), expected.size());
  plain.resize(expected.size());
  EXPECT_EQ(plain, expected);
}

}  // namespace
}  // namespace qex::archive
