#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace qex::archive {

// The archive file, read at any offset.
class ArchiveSource {
 public:
  virtual ~ArchiveSource() = default;
  virtual uint64_t Size() const = 0;
  // Reads exactly `size` bytes at `offset`; raises ArchiveError(kReadError) when it cannot.
  virtual void ReadAt(uint64_t offset, uint8_t* buffer, size_t size) = 0;
};

// An archive held in memory (tests, the fuzz target).
class MemorySource : public ArchiveSource {
 public:
  explicit MemorySource(std::span<const uint8_t> bytes) : bytes_(bytes.begin(), bytes.end()) {}
  uint64_t Size() const override { return bytes_.size(); }
  void ReadAt(uint64_t offset, uint8_t* buffer, size_t size) override;

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace qex::archive
