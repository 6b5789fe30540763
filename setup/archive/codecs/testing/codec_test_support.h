#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "setup/archive/byte_stream.h"

namespace qex::archive::testing {

std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

// A committed fixture from the codecs' testdata folder.
std::vector<uint8_t> Fixture(const std::string& name);

// Reads `decoder` to its end in pieces of `piece` bytes.
std::vector<uint8_t> ReadAll(InStream& decoder, size_t piece = 1 << 16);

// Runs a shell command (native builds only); true when it exits with 0.
bool RunCommand(const std::string& command);
// Whether a program is on PATH (always false in Windows builds, whose tests use fixtures).
bool HaveTool(const std::string& name);

// A fresh scratch folder removed with the object.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Packed streams and coders of a small 7z archive whose header is stored plainly (as `7zz a
// -mhc=off` writes it), enough to feed a folder's coders by hand in tests.
struct SevenZipCoder {
  std::vector<uint8_t> method;
  std::vector<uint8_t> props;
  unsigned num_in_streams = 1;
};
struct SevenZipFolder {
  std::vector<SevenZipCoder> coders;                      // each with one output
  std::vector<std::pair<uint64_t, uint64_t>> bind_pairs;  // (coder input, coder output)
  std::vector<uint64_t> packed_inputs;  // coder inputs fed by packed streams, in order
  std::vector<uint64_t> unpack_sizes;   // one per coder output
};
struct SevenZipLayout {
  std::vector<std::vector<uint8_t>> packed;  // in archive order
  std::vector<SevenZipFolder> folders;
};
SevenZipLayout ParseSevenZipLayout(const std::vector<uint8_t>& archive);

// Wires the first folder's coders (copy, LZMA, LZMA2, BCJ, BCJ2) over its packed streams and
// returns the folder's output.
std::vector<uint8_t> DecodeFirstFolder(const SevenZipLayout& layout);

}  // namespace qex::archive::testing
