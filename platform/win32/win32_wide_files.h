#pragma once

#include "platform/wide_files.h"

namespace platform {

class Win32WideFiles : public WideFiles {
 public:
  bool CreateFolderTree(const std::u16string& path) override;
  std::optional<VolumeInformation> Volume(const std::u16string& root) override;
};

}  // namespace platform
