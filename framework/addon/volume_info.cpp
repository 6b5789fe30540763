#include "framework/addon/volume_info.h"

#include "unicode/utf8.h"

namespace framework::addon {

TVolumeInfo GetVolumeInfo(platform::WideFiles& files, char drive) {
  const std::u16string root = {static_cast<char16_t>(static_cast<unsigned char>(drive)), u':',
                               u'\\'};
  const std::optional<platform::VolumeInformation> volume = files.Volume(root);
  if (!volume) return TVolumeInfo{{}, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, {}};
  return TVolumeInfo{unicode::Utf16ToUtf8(volume->name), volume->serial_number,
                     volume->max_component_length, volume->file_system_flags,
                     unicode::Utf16ToUtf8(volume->file_system_name)};
}

}  // namespace framework::addon
