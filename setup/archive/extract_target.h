#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qex::archive {

// An entry's place below the target folder: checked folder components, the last one the name.
using EntryPath = std::vector<std::u16string>;

// A file being written. Destroyed without Commit, it removes what it wrote, so a failed entry
// leaves no partial file behind.
class OutFile {
 public:
  virtual ~OutFile() = default;
  // Raises ArchiveError(kWriteError) when the bytes cannot be written.
  virtual void Write(std::span<const uint8_t> bytes) = 0;
  // Closes the file complete, with the entry's time (FILETIME) and attributes when known.
  virtual void Commit(std::optional<uint64_t> modification_time,
                      std::optional<uint32_t> attributes) = 0;
};

// What already exists where an entry goes.
struct ExistingFile {
  uint64_t size = 0;
  uint64_t modification_time = 0;
  uint32_t attributes = 0;
};

// The target folder. Paths are relative to it and already checked to stay inside it.
class ExtractTarget {
 public:
  virtual ~ExtractTarget() = default;
  virtual std::optional<ExistingFile> Existing(const EntryPath& path) = 0;
  // Create the folder (with its parents); raise ArchiveError(kWriteError) on failure.
  virtual void CreateFolder(const EntryPath& path, std::optional<uint32_t> attributes) = 0;
  // Creates or replaces the file, creating its parent folders.
  virtual std::unique_ptr<OutFile> CreateOutFile(const EntryPath& path) = 0;
};

}  // namespace qex::archive
