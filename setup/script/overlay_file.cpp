/*
 * Copies what follows the PE image in a file to a file of its own. Open finds where the image ends
 * and leaves the stream just behind it, keeping appended bytes that came along with the headers;
 * Next hands those out first and then reads on in blocks. CopyOverlayToFile takes the first block
 * before it touches the target, and passes it to WriteOverlay because the stream cannot give it
 * out again.
 */
#include "setup/script/overlay_file.h"

#include <utility>

#include "setup/script/stub_size.h"
#include "setup/text/exceptions.h"

namespace qex {
namespace {

// The first block of a file holds the headers of every image the linkers make; one whose
// section table lies further on is read whole.
constexpr size_t kOverlayHeadBytes = 4096;
// Small enough for the C runtime to reuse the same memory for every block.
constexpr size_t kOverlayBlockBytes = 64 * 1024;

std::optional<std::string> ReadToEnd(platform::ReadOnlyFile& file, std::string bytes) {
  // An empty block marks the end of the file, while nullopt marks a failed read and discards what
  // was gathered.
  for (;;) {
    std::optional<std::string> block = file.Read(kOverlayBlockBytes);
    if (!block) return std::nullopt;
    if (block->empty()) return bytes;
    bytes += *block;
  }
}

EInOutError ReadError(const std::string& source) {
  return EInOutError("Cannot open file \"" + source + "\"");
}

}  // namespace

std::optional<OverlayStream> OverlayStream::Open(platform::FileSystem& fs, const std::string& path,
                                                 uint32_t image_size) {
  std::unique_ptr<platform::ReadOnlyFile> file = fs.OpenForReading(path);
  if (!file) return std::nullopt;
  std::optional<std::string> head = file->Read(kOverlayHeadBytes);
  if (!head) return std::nullopt;
  std::optional<uint32_t> stub_size = image_size;
  if (image_size == 0) stub_size = GetStubSize(*head);
  // A full first block without a result may have cut the headers short, so the whole file is
  // tried. A shorter block already held everything, and trying again would change nothing.
  if (!stub_size && head->size() == kOverlayHeadBytes) {
    std::optional<std::string> whole = ReadToEnd(*file, std::move(*head));
    if (!whole) return std::nullopt;
    stub_size = GetStubSize(*whole);
    if (!stub_size || whole->size() <= *stub_size) return OverlayStream(nullptr, {});
    return OverlayStream(nullptr, whole->substr(*stub_size));
  }
  if (!stub_size) return OverlayStream(nullptr, {});
  // With an image of 1536 bytes and a head of 4096, the last 2560 bytes of the head are already
  // appended data. With an image of 10000 bytes, the skip below covers the remaining 5904.
  if (*stub_size < head->size()) return OverlayStream(std::move(file), head->substr(*stub_size));
  if (!file->Skip(*stub_size - head->size())) return std::nullopt;
  return OverlayStream(std::move(file), {});
}

std::optional<std::string> OverlayStream::Next() {
  // The exchange empties first_, so these bytes go out once and the next call moves on to the
  // file.
  if (!first_.empty()) return std::exchange(first_, {});
  if (!file_) return std::string();
  std::optional<std::string> block = file_->Read(kOverlayBlockBytes);
  if (block && block->empty()) file_.reset();
  return block;
}

bool CopyOverlayToFile(platform::FileSystem& fs, const std::string& source,
                       const std::string& target, uint32_t image_size) {
  std::optional<OverlayStream> overlay = OverlayStream::Open(fs, source, image_size);
  if (!overlay) throw ReadError(source);
  const std::optional<std::string> first = overlay->Next();
  if (!first) throw ReadError(source);
  // Returning before the target is opened leaves an existing target file as it was.
  if (first->empty()) return false;
  WriteOverlay(fs, *overlay, *first, source, target);
  return true;
}

void WriteOverlay(platform::FileSystem& fs, OverlayStream& overlay, const std::string& first,
                  const std::string& source, const std::string& target) {
  std::unique_ptr<platform::WritableFile> out = fs.OpenForWriting(target, 0);
  if (!out || !out->Write(first)) throw EInOutError("Cannot create file \"" + target + "\"");
  for (;;) {
    const std::optional<std::string> block = overlay.Next();
    if (!block) throw ReadError(source);
    if (block->empty()) return;
    if (!out->Write(*block)) throw EInOutError("Cannot create file \"" + target + "\"");
  }
}

}  // namespace qex
