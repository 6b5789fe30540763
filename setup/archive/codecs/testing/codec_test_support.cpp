#include "setup/archive/codecs/testing/codec_test_support.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <stdexcept>

#include "setup/archive/codecs/bcj2_decoder.h"
#include "setup/archive/codecs/bcj_x86_decoder.h"
#include "setup/archive/codecs/copy_decoder.h"
#include "setup/archive/codecs/lzma2_decoder.h"
#include "setup/archive/codecs/lzma_decoder.h"
#include "setup/archive/codecs/testing/memory_in_stream.h"

namespace qex::archive::testing {

std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot open " + path.string());
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)),
                              std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  if (!file) throw std::runtime_error("cannot write " + path.string());
}

std::vector<uint8_t> Fixture(const std::string& name) {
  return ReadFileBytes(std::filesystem::path(QEX_CODEC_TESTDATA) / name);
}

std::vector<uint8_t> ReadAll(InStream& decoder, size_t piece) {
  std::vector<uint8_t> out;
  std::vector<uint8_t> buffer(piece);
  for (size_t n; (n = decoder.Read(buffer.data(), buffer.size())) > 0;) {
    out.insert(out.end(), buffer.begin(), buffer.begin() + n);
  }
  return out;
}

bool RunCommand(const std::string& command) {
#ifdef _WIN32
  (void)command;
  return false;
#else
  return std::system(command.c_str()) == 0;
#endif
}

bool HaveTool(const std::string& name) {
  return RunCommand("command -v " + name + " >/dev/null 2>&1");
}

ScratchDir::ScratchDir() {
  std::random_device random;
  path_ = std::filesystem::temp_directory_path() /
          ("qex_codecs_" + std::to_string(random()) + std::to_string(random()));
  std::filesystem::create_directories(path_);
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

namespace {

// Property IDs of the 7z header.
enum : uint8_t {
  kEnd = 0x00,
  kHeader = 0x01,
  kMainStreamsInfo = 0x04,
  kPackInfo = 0x06,
  kUnpackInfo = 0x07,
  kSize = 0x09,
  kFolder = 0x0B,
  kCodersUnpackSize = 0x0C,
};

class HeaderCursor {
 public:
  HeaderCursor(const std::vector<uint8_t>& data, size_t pos) : data_(data), pos_(pos) {}

  uint8_t Byte() {
    if (pos_ >= data_.size()) throw std::runtime_error("7z header ends early");
    return data_[pos_++];
  }

  // The 7z variable-length number: leading one bits of the first byte count the extra bytes.
  uint64_t Number() {
    const uint8_t first = Byte();
    uint8_t mask = 0x80;
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i) {
      if ((first & mask) == 0) {
        const uint64_t high = first & (mask - 1u);
        return value | (high << (8 * i));
      }
      value |= uint64_t{Byte()} << (8 * i);
      mask >>= 1;
    }
    return value;
  }

  std::vector<uint8_t> Bytes(size_t n) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i < n; ++i) out.push_back(Byte());
    return out;
  }

  void Expect(uint8_t id) {
    if (Byte() != id) throw std::runtime_error("unexpected 7z header layout");
  }

 private:
  const std::vector<uint8_t>& data_;
  size_t pos_;
};

uint64_t Le64(const std::vector<uint8_t>& data, size_t at) {
  uint64_t value = 0;
  for (int i = 7; i >= 0; --i) value = (value << 8) | data.at(at + i);
  return value;
}

}  // namespace

SevenZipLayout ParseSevenZipLayout(const std::vector<uint8_t>& archive) {
  const uint64_t header_offset = 32 + Le64(archive, 12);
  HeaderCursor c(archive, static_cast<size_t>(header_offset));
  c.Expect(kHeader);
  c.Expect(kMainStreamsInfo);
  c.Expect(kPackInfo);
  uint64_t pos = 32 + c.Number();
  const uint64_t num_packed = c.Number();
  c.Expect(kSize);
  SevenZipLayout layout;
  for (uint64_t i = 0; i < num_packed; ++i) {
    const uint64_t size = c.Number();
    layout.packed.emplace_back(archive.begin() + pos, archive.begin() + pos + size);
    pos += size;
  }
  c.Expect(kEnd);  // 7zz stores no CRCs of packed streams
  c.Expect(kUnpackInfo);
  c.Expect(kFolder);
  const uint64_t num_folders = c.Number();
  if (c.Byte() != 0) throw std::runtime_error("external folders are not expected");
  std::vector<size_t> outputs;
  for (uint64_t f = 0; f < num_folders; ++f) {
    SevenZipFolder folder;
    const uint64_t num_coders = c.Number();
    size_t total_in = 0;
    size_t total_out = 0;
    for (uint64_t k = 0; k < num_coders; ++k) {
      const uint8_t flags = c.Byte();
      SevenZipCoder coder;
      coder.method = c.Bytes(flags & 0x0F);
      unsigned num_out = 1;
      if (flags & 0x10) {
        coder.num_in_streams = static_cast<unsigned>(c.Number());
        num_out = static_cast<unsigned>(c.Number());
      }
      if (num_out != 1) throw std::runtime_error("coders with several outputs are not expected");
      if (flags & 0x20) coder.props = c.Bytes(static_cast<size_t>(c.Number()));
      total_in += coder.num_in_streams;
      total_out += num_out;
      folder.coders.push_back(coder);
    }
    for (size_t b = 0; b + 1 < total_out; ++b) {
      const uint64_t in = c.Number();
      folder.bind_pairs.emplace_back(in, c.Number());
    }
    const size_t num_packed_here = total_in - (total_out - 1);
    if (num_packed_here > 1) {
      for (size_t p = 0; p < num_packed_here; ++p) folder.packed_inputs.push_back(c.Number());
    } else {
      for (uint64_t in = 0; in < total_in; ++in) {
        bool bound = false;
        for (const auto& pair : folder.bind_pairs) bound = bound || pair.first == in;
        if (!bound) folder.packed_inputs.push_back(in);
      }
    }
    outputs.push_back(total_out);
    layout.folders.push_back(folder);
  }
  c.Expect(kCodersUnpackSize);
  for (size_t f = 0; f < layout.folders.size(); ++f) {
    for (size_t k = 0; k < outputs[f]; ++k) layout.folders[f].unpack_sizes.push_back(c.Number());
  }
  return layout;
}

namespace {

// Builds the coder graph of one folder: each coder's inputs are other coders' outputs or
// packed streams. The streams live as long as the builder.
class FolderBuilder {
 public:
  FolderBuilder(const SevenZipLayout& layout, const SevenZipFolder& folder)
      : layout_(layout), folder_(folder) {}

  InStream& Output(size_t coder) {
    const SevenZipCoder& coder_record = folder_.coders.at(coder);
    std::vector<InStream*> inputs;
    for (unsigned i = 0; i < coder_record.num_in_streams; ++i)
      inputs.push_back(&Input(FirstInput(coder) + i));
    const uint64_t size = folder_.unpack_sizes.at(coder);
    const std::vector<uint8_t>& m = coder_record.method;
    std::unique_ptr<InStream> stream;
    if (m == std::vector<uint8_t>{0x00}) {
      stream = std::make_unique<CopyDecoder>(*inputs[0]);
    } else if (m == std::vector<uint8_t>{0x03, 0x01, 0x01}) {
      stream = std::make_unique<LzmaDecoder>(*inputs[0], coder_record.props, size);
    } else if (m == std::vector<uint8_t>{0x21}) {
      stream = std::make_unique<Lzma2Decoder>(*inputs[0], coder_record.props, size);
    } else if (m == std::vector<uint8_t>{0x03, 0x03, 0x01, 0x03}) {
      stream = std::make_unique<BcjX86Decoder>(*inputs[0]);
    } else if (m == std::vector<uint8_t>{0x03, 0x03, 0x01, 0x1B}) {
      stream = std::make_unique<Bcj2Decoder>(*inputs[0], *inputs[1], *inputs[2], *inputs[3], size);
    } else {
      throw std::runtime_error("method not wired in tests");
    }
    streams_.push_back(std::move(stream));
    return *streams_.back();
  }

 private:
  size_t FirstInput(size_t coder) const {
    size_t first = 0;
    for (size_t k = 0; k < coder; ++k) first += folder_.coders[k].num_in_streams;
    return first;
  }

  InStream& Input(uint64_t in) {
    for (const auto& [bound_in, out] : folder_.bind_pairs) {
      if (bound_in == in) return Output(static_cast<size_t>(out));
    }
    for (size_t p = 0; p < folder_.packed_inputs.size(); ++p) {
      if (folder_.packed_inputs[p] == in) {
        streams_.push_back(std::make_unique<MemoryInStream>(layout_.packed.at(p)));
        return *streams_.back();
      }
    }
    throw std::runtime_error("coder input without a source");
  }

  const SevenZipLayout& layout_;
  const SevenZipFolder& folder_;
  std::vector<std::unique_ptr<InStream>> streams_;
};

}  // namespace

std::vector<uint8_t> DecodeFirstFolder(const SevenZipLayout& layout) {
  const SevenZipFolder& folder = layout.folders.at(0);
  // The folder's output is the one coder output no bind pair consumes.
  size_t main = 0;
  for (size_t k = 0; k < folder.coders.size(); ++k) {
    bool bound = false;
    for (const auto& pair : folder.bind_pairs) bound = bound || pair.second == k;
    if (!bound) main = k;
  }
  FolderBuilder builder(layout, folder);
  return ReadAll(builder.Output(main));
}

}  // namespace qex::archive::testing
