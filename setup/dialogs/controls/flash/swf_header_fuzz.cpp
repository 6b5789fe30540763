#include <cstddef>
#include <cstdint>
#include <string_view>

#include "setup/dialogs/controls/flash/swf_header.h"

// Any bytes as a movie: the reader takes at most its rectangle and never reads past the input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string rect =
      qex::SwfRectFromMovie(std::string_view(reinterpret_cast<const char*>(data), size));
  if (rect.size() > 17) __builtin_trap();
  if (qex::SwfFrameWidth(rect) < 0 || qex::SwfFrameHeight(rect) < 0) __builtin_trap();
  return 0;
}
