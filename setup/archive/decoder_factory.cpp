#include "setup/archive/decoder_factory.h"

#include <string>

#include "setup/archive/codecs/aes_decoder.h"
#include "setup/archive/codecs/bcj2_decoder.h"
#include "setup/archive/codecs/bcj_x86_decoder.h"
#include "setup/archive/codecs/copy_decoder.h"
#include "setup/archive/codecs/deflate_decoder.h"
#include "setup/archive/codecs/lzma2_decoder.h"
#include "setup/archive/codecs/lzma_decoder.h"
#include "setup/archive/codecs/seven_zip_aes.h"

namespace qex::archive {

namespace {

using Inputs = std::vector<std::unique_ptr<InStream>>;

// A decoder together with the inputs it reads by reference: the inputs are made first and
// destroyed last.
class OwningDecoder : public InStream {
 public:
  template <typename Build>
  OwningDecoder(Inputs inputs, Build&& build)
      : inputs_(std::move(inputs)), decoder_(build(inputs_)) {}

  size_t Read(uint8_t* buffer, size_t size) override { return decoder_->Read(buffer, size); }

 private:
  Inputs inputs_;
  std::unique_ptr<InStream> decoder_;
};

std::vector<uint8_t> Utf16Le(const std::u16string& text) {
  std::vector<uint8_t> bytes;
  for (char16_t c : text) {
    bytes.push_back(static_cast<uint8_t>(c));
    bytes.push_back(static_cast<uint8_t>(c >> 8));
  }
  return bytes;
}

}  // namespace

std::array<uint8_t, 32> KeyRing::Key(const std::vector<uint8_t>& salt, unsigned cycles_power) {
  if (!password_) password_ = password_source_();
  for (const DerivedKey& known : keys_) {
    if (known.cycles_power == cycles_power && known.salt == salt) return known.key;
  }
  keys_.push_back({salt, cycles_power, DeriveSevenZipKey(Utf16Le(*password_), salt, cycles_power)});
  return keys_.back().key;
}

std::unique_ptr<InStream> CreateDecoder(const Coder& coder, Inputs inputs, uint64_t unpack_size,
                                        KeyRing& keys) {
  const size_t expected = coder.method_id == kMethodBcj2 ? 4 : 1;
  if (inputs.size() != expected) {
    throw ArchiveError(ArchiveFault::kUnsupported, "wrong number of coder inputs");
  }
  const std::vector<uint8_t>& props = coder.properties;
  const auto make = [&inputs](auto build) {
    return std::make_unique<OwningDecoder>(std::move(inputs), build);
  };
  switch (coder.method_id) {
    case kMethodCopy:
      return make([](Inputs& in) { return std::make_unique<CopyDecoder>(*in[0]); });
    case kMethodLzma:
      return make(
          [&](Inputs& in) { return std::make_unique<LzmaDecoder>(*in[0], props, unpack_size); });
    case kMethodLzma2:
      return make(
          [&](Inputs& in) { return std::make_unique<Lzma2Decoder>(*in[0], props, unpack_size); });
    case kMethodBcjX86:
      return make([](Inputs& in) { return std::make_unique<BcjX86Decoder>(*in[0]); });
    case kMethodBcj2:
      return make([&](Inputs& in) {
        return std::make_unique<Bcj2Decoder>(*in[0], *in[1], *in[2], *in[3], unpack_size);
      });
    case kMethodDeflate:
      return make([](Inputs& in) { return std::make_unique<DeflateDecoder>(*in[0]); });
    case kMethodAes256: {
      const SevenZipAesProps aes = ParseSevenZipAesProps(props);
      const auto key = keys.Key(aes.salt, aes.num_cycles_power);
      return make(
          [&](Inputs& in) { return std::make_unique<Aes256CbcDecoder>(*in[0], key, aes.iv); });
    }
    default:
      throw ArchiveError(ArchiveFault::kUnsupported,
                         "unsupported method " + std::to_string(coder.method_id));
  }
}

}  // namespace qex::archive
