/*
 * Gives the codec tests their files, tools and archive parsing. Fixtures and tool output are read
 * whole into memory, ReadAll drains a decoder in pieces of a chosen size, and ScratchDir owns the
 * directory in which external tools work. ParseSevenZipLayout walks a 7z header in its stored
 * order through HeaderCursor and returns the packed streams with their coders and sizes. It
 * accepts just the plain layout the tests produce and throws on anything else.
 */
#include "setup/archive/codecs/codec_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace qex::archive::testing {

std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path) {
  // Binary mode keeps Windows from translating line endings and altering the bytes.
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot open " + path.string());
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)),
                              std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!file) throw std::runtime_error("cannot write " + path.string());
}

std::vector<uint8_t> Fixture(const std::string& name) {
  return ReadFileBytes(std::filesystem::path(QEX_CODEC_TESTDATA) / name);
}

// A Read that returns 0 is taken as the end, so `piece` must be above zero: a request for no bytes
// would look the same.
std::vector<uint8_t> ReadAll(InStream& decoder, size_t piece) {
  std::vector<uint8_t> out;
  std::vector<uint8_t> buffer(piece);
  for (size_t n; (n = decoder.Read(buffer.data(), buffer.size())) > 0;) {
    out.insert(out.end(), buffer.begin(), buffer.begin() + n);
  }
  return out;
}

// True when the command exits with status 0. The string goes through the shell, so callers quote
// their paths; on Windows the result is false, which makes HaveTool false and skips the tool
// tests.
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
  // Two random numbers in the name keep test runs at the same time out of each other's
  // directories.
  path_ = std::filesystem::temp_directory_path() /
          ("qex_codecs_" + std::to_string(random()) + std::to_string(random()));
  std::filesystem::create_directories(path_);
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  // The overload with an error code is used so that a failed cleanup does not throw out of the
  // destructor.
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
  kCrc = 0x0A,
  kFolder = 0x0B,
  kCodersUnpackSize = 0x0C,
};

// Reads a header front to back, with each byte going through the bounds check in Byte. It keeps a
// reference to the data, which must outlive it.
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
    // For 81 02, the top bit of 81 asks for one extra byte, giving 2; the next bit is clear, so
    // the low six bits, 1, go above it: 2 + (1 << 8) = 258. A first byte of FF takes eight extra
    // bytes and leaves through the last return.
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
  // The signature header is 32 bytes long, and the offset stored at byte 12 counts from its end.
  const uint64_t header_offset = 32 + Le64(archive, 12);
  HeaderCursor c(archive, static_cast<size_t>(header_offset));
  c.Expect(kHeader);
  c.Expect(kMainStreamsInfo);
  c.Expect(kPackInfo);
  // The packed data position also counts from the end of the signature header; the streams then
  // follow one another without gaps.
  uint64_t pos = 32 + c.Number();
  const uint64_t num_packed = c.Number();
  c.Expect(kSize);
  SevenZipLayout layout;
  for (uint64_t i = 0; i < num_packed; ++i) {
    const uint64_t size = c.Number();
    layout.packed.emplace_back(archive.begin() + pos, archive.begin() + pos + size);
    pos += size;
  }
  // Only an end marker straight after the sizes gets past this loop.
  for (uint8_t id = c.Byte(); id != kEnd; id = c.Byte()) {
    if (id != kCrc) throw std::runtime_error("unexpected 7z pack info");
    throw std::runtime_error("packed stream CRCs are not expected");
  }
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
      // The low four bits give the length of the method ID, 0x10 says that stream counts follow,
      // and 0x20 that properties follow.
      const uint8_t flags = c.Byte();
      SevenZipCoder coder;
      coder.method = c.Bytes(flags & 0x0F);
      unsigned num_out = 1;
      if (flags & 0x10) {
        coder.num_in_streams = static_cast<unsigned>(c.Number());
        num_out = static_cast<unsigned>(c.Number());
      }
      if (flags & 0x20) coder.props = c.Bytes(static_cast<size_t>(c.Number()));
      total_in += coder.num_in_streams;
      total_out += num_out;
      folder.coders.push_back(coder);
    }
    // A folder with n outputs has n - 1 pairs binding an output to an input. They are read just to
    // move past them; writing the test as b + 1 avoids wrapping below zero when there are no
    // outputs.
    for (size_t b = 0; b + 1 < total_out; ++b) {
      c.Number();
      c.Number();
    }
    // Inputs not bound to an output come from packed streams. BCJ2 alone has four inputs and one
    // output, so 4 - 0 = 4, and four stream indexes follow to be skipped; with a single packed
    // stream no index is stored.
    const size_t num_packed_here = total_in - (total_out - 1);
    if (num_packed_here > 1) {
      for (size_t p = 0; p < num_packed_here; ++p) c.Number();
    }
    // Unpacked sizes come after all the folders, one per output, so the output counts are kept
    // until then.
    outputs.push_back(total_out);
    layout.folders.push_back(folder);
  }
  c.Expect(kCodersUnpackSize);
  for (size_t f = 0; f < layout.folders.size(); ++f) {
    for (size_t k = 0; k < outputs[f]; ++k) layout.folders[f].unpack_sizes.push_back(c.Number());
  }
  return layout;
}

}  // namespace qex::archive::testing
