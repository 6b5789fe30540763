#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Attribute bits of a file or folder, as Windows reports them.
inline constexpr uint32_t kFileAttributeReadOnly = 0x01;
inline constexpr uint32_t kFileAttributeHidden = 0x02;
inline constexpr uint32_t kFileAttributeSystem = 0x04;
inline constexpr uint32_t kFileAttributeDirectory = 0x10;
inline constexpr uint32_t kFileAttributeArchive = 0x20;
inline constexpr uint32_t kFileAttributeNormal = 0x80;

// Kinds of drive, as Windows reports them.
inline constexpr int kDriveUnknown = 0;
inline constexpr int kDriveNoRootDir = 1;
inline constexpr int kDriveRemovable = 2;
inline constexpr int kDriveFixed = 3;
inline constexpr int kDriveRemote = 4;
inline constexpr int kDriveCdRom = 5;
inline constexpr int kDriveRamDisk = 6;

// Files and folders as the setup engine sees them. Paths are ANSI byte strings.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Reads a whole file while denying writes to others. nullopt when it cannot be opened or read.
  virtual std::optional<std::string> ReadFile(const std::string& path) = 0;
  // Creates (or truncates) the file and writes the bytes. False when that fails.
  virtual bool WriteFile(const std::string& path, std::string_view bytes) = 0;
  // Writes the bytes at the end of an existing file, letting others read and write it meanwhile.
  // False when the file does not exist or cannot be written.
  virtual bool AppendFile(const std::string& path, std::string_view bytes) = 0;
  // The attribute bits of a file or folder; nullopt when there is none or it cannot be queried.
  virtual std::optional<uint32_t> Attributes(const std::string& path) = 0;
  // Creates the folder with every missing parent. True when the folder exists afterwards.
  virtual bool CreateFolderTree(const std::string& path) = 0;
  // Makes the process's file calls take ANSI rather than OEM code-page names.
  virtual void SetFileApisToAnsi() = 0;
  virtual bool DeleteFile(const std::string& path) = 0;
  // The kind of drive that holds `path` (one of the kDrive values); the drive is taken from the
  // path's start ("C:\", "\\\\server\\share\\").
  virtual int DriveType(const std::string& path) = 0;
};

}  // namespace platform
