#include "setup/script/overlay_file.h"

#include <memory>
#include <optional>

#include "setup/script/stub_size.h"
#include "setup/text/exceptions.h"

namespace qex {
namespace {

// The first block of a file holds the headers of every image the linkers make; one whose
// section table lies further on is read whole.
constexpr size_t kOverlayHeadBytes = 4096;
constexpr size_t kOverlayChunkBytes = 1u << 20;

// `bytes` followed by the rest of the file.
std::optional<std::string> ReadToEnd(platform::ReadOnlyFile& file, std::string bytes) {
  for (;;) {
    std::optional<std::string> chunk = file.Read(kOverlayChunkBytes);
    if (!chunk) return std::nullopt;
    if (chunk->empty()) return bytes;
    bytes += *chunk;
  }
}

}  // namespace

std::optional<std::string> ReadOverlay(platform::FileSystem& fs, const std::string& path,
                                       uint32_t image_size) {
  std::unique_ptr<platform::ReadOnlyFile> file = fs.OpenForReading(path);
  if (!file) return std::nullopt;
  std::optional<std::string> head = file->Read(kOverlayHeadBytes);
  if (!head) return std::nullopt;
  std::optional<uint32_t> stub_size = image_size;
  if (image_size == 0) stub_size = GetStubSize(*head);
  if (!stub_size && head->size() == kOverlayHeadBytes) {
    std::optional<std::string> whole = ReadToEnd(*file, std::move(*head));
    if (!whole) return std::nullopt;
    stub_size = GetStubSize(*whole);
    if (!stub_size || whole->size() <= *stub_size) return std::string();
    return whole->substr(*stub_size);
  }
  if (!stub_size) return std::string();
  if (*stub_size < head->size()) return ReadToEnd(*file, head->substr(*stub_size));
  if (!file->Skip(*stub_size - head->size())) return std::nullopt;
  return ReadToEnd(*file, std::string());
}

bool CopyOverlayToFile(platform::FileSystem& fs, const std::string& source,
                       const std::string& target, uint32_t image_size) {
  const std::optional<std::string> overlay = ReadOverlay(fs, source, image_size);
  if (!overlay) throw EInOutError("Cannot open file \"" + source + "\"");
  if (overlay->empty()) return false;
  if (!fs.WriteFile(target, *overlay)) {
    throw EInOutError("Cannot create file \"" + target + "\"");
  }
  return true;
}

}  // namespace qex
