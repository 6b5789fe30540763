#pragma once

#include <cstdint>
#include <vector>

#include "setup/archive/extract_target.h"
#include "setup/archive/sevenzip_archive.h"

namespace qex::archive {

// What the extraction reports and asks while it runs.
class ExtractObserver {
 public:
  enum class Overwrite { kReplace, kSkip, kCancel };

  virtual ~ExtractObserver() = default;
  // Bytes of the selected entries written so far; false stops the extraction (kCancelled).
  virtual bool Progress(const FileEntry& entry, uint64_t done, uint64_t total) = 0;
  // A file exists where `entry` goes.
  virtual Overwrite OnExisting(const FileEntry& entry, const ExistingFile& existing) = 0;
  // The entry is complete.
  virtual void Extracted(const FileEntry& entry) = 0;
};

// Extracts the selected entries (one flag per entry) below the target. Every selected name is
// checked before anything is written (kUnsafePath). Folders are decoded one at a time, in
// order, through a fixed buffer; a folder without selected entries is not read. Data and CRC
// errors in an encrypted folder are reported as kWrongPassword. Raises ArchiveError.
void ExtractEntries(SevenZipArchive& archive, const std::vector<bool>& selected,
                    ExtractTarget& target, ExtractObserver& observer);

}  // namespace qex::archive
