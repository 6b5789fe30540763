/*
 * Turns a drive letter into its volume's facts, with names converted from UTF-16 to UTF-8. Bad
 * letters and missing volumes share one failure value.
 */
#include "framework/addon/volume_info.h"

#include "unicode/utf8.h"

namespace framework::addon {

TVolumeInfo GetVolumeInfo(platform::WideFiles& files, char drive) {
  const TVolumeInfo none{{}, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, {}};
  // Anything but a letter names no drive: the system is not asked.
  if (!((drive >= 'A' && drive <= 'Z') || (drive >= 'a' && drive <= 'z'))) return none;
  // The system wants a root path with its closing backslash: 'C' gives "C:\".
  const std::u16string root = {static_cast<char16_t>(drive), u':', u'\\'};
  const std::optional<platform::VolumeInformation> volume = files.Volume(root);
  if (!volume) return none;
  return TVolumeInfo{unicode::Utf16ToUtf8(volume->name), volume->serial_number,
                     volume->max_component_length, volume->file_system_flags,
                     unicode::Utf16ToUtf8(volume->file_system_name)};
}

}  // namespace framework::addon
