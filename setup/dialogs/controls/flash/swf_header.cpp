#include "setup/dialogs/controls/flash/swf_header.h"

#include <zlib.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace qex {
namespace {

// Signature (3 bytes), version (1) and file length (4) come before the rectangle.
constexpr size_t kRectOffset = 8;
// The longest rectangle: 5 bits of field size and four fields of up to 31 bits.
constexpr size_t kRectBytes = 17;
constexpr int kTwipsPerPixel = 20;
// A compressed movie's rectangle lies in the first bytes of its body; more input than this
// never yields its 17 bytes in a well-formed stream, so a hostile stream is not inflated
// further.
constexpr size_t kCompressedHeadBytes = 4096;

std::string InflatedRect(std::string_view body) {
  unsigned char out[kRectBytes] = {};
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return "";
  const size_t head = body.size() < kCompressedHeadBytes ? body.size() : kCompressedHeadBytes;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
  stream.avail_in = static_cast<uInt>(head);
  stream.next_out = out;
  stream.avail_out = sizeof(out);
  int result = Z_OK;
  while (result == Z_OK && stream.avail_out > 0 && stream.avail_in > 0) {
    result = inflate(&stream, Z_SYNC_FLUSH);
  }
  const size_t produced = sizeof(out) - stream.avail_out;
  inflateEnd(&stream);
  return std::string(reinterpret_cast<const char*>(out), produced);
}

// The unsigned field of `bits` bits starting at bit `first` (0 is the top bit of byte 0).
std::optional<uint32_t> Field(std::string_view rect, size_t first, size_t bits) {
  if ((first + bits + 7) / 8 > rect.size()) return std::nullopt;
  uint32_t value = 0;
  for (size_t bit = first; bit < first + bits; ++bit) {
    const auto byte = static_cast<uint8_t>(rect[bit / 8]);
    value = (value << 1) | ((byte >> (7 - bit % 8)) & 1u);
  }
  return value;
}

// Field `index` of the four (Xmin, Xmax, Ymin, Ymax) in pixels.
int RectField(std::string_view rect, size_t index) {
  if (rect.empty()) return 0;
  const size_t bits = static_cast<uint8_t>(rect[0]) >> 3;
  const std::optional<uint32_t> twips = Field(rect, 5 + index * bits, bits);
  return twips ? static_cast<int>(*twips / kTwipsPerPixel) : 0;
}

}  // namespace

std::string SwfRectFromMovie(std::string_view movie) {
  if (movie.size() < kRectOffset) return "";
  const std::string_view signature = movie.substr(0, 3);
  const std::string_view body = movie.substr(kRectOffset);
  if (signature == "FWS") return std::string(body.substr(0, kRectBytes));
  if (signature == "CWS") return InflatedRect(body);
  return "";
}

std::string ReadSwfRect(RunContext& ctx, const std::string& file) {
  std::unique_ptr<platform::ReadOnlyFile> reader = ctx.seams.file_system->OpenForReading(file);
  if (!reader) return "";
  std::string head;
  const size_t wanted = kRectOffset + kCompressedHeadBytes;
  while (head.size() < wanted) {
    std::optional<std::string> part = reader->Read(wanted - head.size());
    if (!part) return "";
    if (part->empty()) break;
    head += *part;
  }
  return SwfRectFromMovie(head);
}

int SwfFrameWidth(std::string_view rect) { return RectField(rect, 1); }

int SwfFrameHeight(std::string_view rect) { return RectField(rect, 3); }

}  // namespace qex
