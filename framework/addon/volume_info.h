#pragma once

#include <cstdint>
#include <string>

#include "platform/wide_files.h"

namespace framework::addon {

struct TVolumeInfo {
  std::string VolumeName;  // UTF-8
  uint32_t SerialNumber;
  uint32_t MaxComponentLength;
  uint32_t FileSystemFlags;
  std::string FileSystemName;  // UTF-8
};

// The volume of the drive's root folder ("<drive>:\"). A drive with no volume, one not ready,
// or a character that is no letter gives empty names and all bits set in the three numbers;
// it never raises.
TVolumeInfo GetVolumeInfo(platform::WideFiles& files, char drive);

}  // namespace framework::addon
