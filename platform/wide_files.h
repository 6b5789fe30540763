#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// What the system tells of a volume: its label, serial number, longest name component, file
// system flags and the file system's name.
struct VolumeInformation {
  std::u16string name;
  uint32_t serial_number = 0;
  uint32_t max_component_length = 0;
  uint32_t file_system_flags = 0;
  std::u16string file_system_name;
};

// File-system calls the console program makes with UTF-16 paths that `FileSystem` has only in
// ANSI or not at all.
class WideFiles {
 public:
  virtual ~WideFiles() = default;
  // Creates the folder with every missing parent. True when the folder exists afterwards.
  virtual bool CreateFolderTree(const std::u16string& path) = 0;
  // The volume whose root folder ("C:\") is given; nullopt when there is none or it is not
  // ready.
  virtual std::optional<VolumeInformation> Volume(const std::u16string& root) = 0;
};

}  // namespace platform
