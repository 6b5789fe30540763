#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "setup/text/exceptions.h"

namespace qex {

// A picture that cannot be decoded.
class EImageError : public Exception {
 public:
  using Exception::Exception;
};

// Pixels in rows from the top, four bytes each: red, green, blue, alpha.
struct RgbaImage {
  int Width = 0;
  int Height = 0;
  std::vector<uint8_t> Pixels;
};

// The largest picture decoded (width x height), so that a hostile header cannot claim memory.
inline constexpr uint64_t kMaxImagePixels = 4u << 20;

// Decodes a PNG file: every colour type and bit depth, with palette transparency; not
// interlaced. Raises EImageError for anything else or damaged data.
RgbaImage DecodePng(std::string_view file);

// The file starts like a PNG file.
bool IsPng(std::string_view file);

}  // namespace qex
