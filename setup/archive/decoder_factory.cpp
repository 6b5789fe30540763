#include "setup/archive/decoder_factory.h"

#include <string>

namespace qex::archive {

namespace {

// The copy method: the packed bytes are the data.
class CopyDecoder : public InStream {
 public:
  explicit CopyDecoder(std::unique_ptr<InStream> input) : input_(std::move(input)) {}
  size_t Read(uint8_t* buffer, size_t size) override { return input_->Read(buffer, size); }

 private:
  std::unique_ptr<InStream> input_;
};

}  // namespace

std::unique_ptr<InStream> CreateDecoder(const Coder& coder,
                                        std::vector<std::unique_ptr<InStream>> inputs,
                                        uint64_t unpack_size, const PasswordSource& password) {
  const auto expect_inputs = [&](size_t count) {
    if (inputs.size() != count) {
      throw ArchiveError(ArchiveFault::kUnsupported, "wrong number of coder inputs");
    }
  };
  switch (coder.method_id) {
    case kMethodCopy:
      expect_inputs(1);
      return std::make_unique<CopyDecoder>(std::move(inputs[0]));
    default:
      throw ArchiveError(ArchiveFault::kUnsupported,
                         "unsupported method " + std::to_string(coder.method_id));
  }
}

}  // namespace qex::archive
