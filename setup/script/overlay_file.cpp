#include "setup/script/overlay_file.h"

#include <optional>

#include "setup/script/stub_size.h"
#include "setup/text/exceptions.h"

namespace qex {

bool CopyOverlayToFile(platform::FileSystem& fs, const std::string& source,
                       const std::string& target, uint32_t image_size) {
  const std::optional<std::string> bytes = fs.ReadFile(source);
  if (!bytes) throw EInOutError("Cannot open file \"" + source + "\"");
  std::optional<uint32_t> stub_size = image_size;
  if (image_size == 0) stub_size = GetStubSize(*bytes);
  if (!stub_size || bytes->size() <= *stub_size) return false;
  if (!fs.WriteFile(target, std::string_view(*bytes).substr(*stub_size))) {
    throw EInOutError("Cannot create file \"" + target + "\"");
  }
  return true;
}

}  // namespace qex
