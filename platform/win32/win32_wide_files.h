#pragma once

#include "platform/wide_files.h"

namespace platform {

// Creates the folder with every missing parent; true when the folder exists afterwards.
bool CreateWideFolderTree(const std::u16string& path);

class Win32WideFiles : public WideFiles {
 public:
  bool CreateFolderTree(const std::u16string& path) override;
  std::optional<VolumeInformation> Volume(const std::u16string& root) override;
};

}  // namespace platform
