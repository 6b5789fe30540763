/*
 * Gives the archive tests their files: paths of the fixtures, whole-file reads and writes, a
 * folder tree flattened into a map for comparison, and temporary folders. It can also repair the
 * checksums of an archive whose header bytes a test has changed.
 */
#include "setup/archive/test_support/fixture_files.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "setup/archive/codecs/crc32.h"

namespace qex::archive::testing {

namespace fs = std::filesystem;

// The build has to define QEX_ARCHIVE_FIXTURES as a path string.
fs::path FixtureFolder() { return fs::path(QEX_ARCHIVE_FIXTURES); }

fs::path Fixture(const std::string& name) { return FixtureFolder() / name; }

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path.string());
  // The stream buffer iterator copies bytes without skipping white space; `{}` is the end
  // iterator.
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

std::map<std::string, std::string> TreeContents(const fs::path& root) {
  std::map<std::string, std::string> tree;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    // The generic form uses forward slashes on each platform, so keys such as "sub/nested" compare
    // equal everywhere.
    const std::u8string utf8 = fs::relative(entry.path(), root).generic_u8string();
    const std::string relative(utf8.begin(), utf8.end());
    if (entry.is_directory()) {
      tree[relative] = "<folder>";
    } else {
      const std::vector<uint8_t> bytes = ReadBytes(entry.path());
      tree[relative] = std::string(bytes.begin(), bytes.end());
    }
  }
  return tree;
}

TempFolder::TempFolder() {
  // The counter keeps folders apart that are made within one clock tick of the same process.
  static std::atomic<int> counter{0};
  path_ = fs::temp_directory_path() /
          ("qex_archive_test_" +
           std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + "_" +
           std::to_string(counter++));
  fs::remove_all(path_);
  fs::create_directories(path_);
}

TempFolder::~TempFolder() {
  // The error is dropped because a destructor must not throw.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

void FixHeaderChecksums(std::vector<uint8_t>& archive) {
  const auto load64 = [&](size_t at) {
    uint64_t value = 0;
    // Goes from the highest byte down, so that the byte at `at` ends up lowest.
    for (int i = 7; i >= 0; --i) value = (value << 8) | archive[at + i];
    return value;
  };
  const auto store32 = [&](size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) archive[at + i] = static_cast<uint8_t>(value >> (8 * i));
  };
  // The stored offset counts from the end of the 32-byte start header.
  const uint64_t offset = 32 + load64(12);
  const uint64_t size = load64(20);
  // This order matters: the header checksum at 28 lies within bytes 12 to 31, which the checksum
  // at 8 covers. Storing the one at 8 first would leave it stale.
  store32(28, Crc32(archive.data() + offset, size));
  store32(8, Crc32(archive.data() + 12, 20));
}

}  // namespace qex::archive::testing
