/*
 * Extracts the selected entries in three steps: it resolves and checks the wanted paths, creates
 * the folders and empty files, then decodes the packed folders one after another. Within a folder
 * the entries share one stream that is only read forward, so an entry that is not wanted, or whose
 * existing file is kept, is still decoded to reach the next one. The observer is asked about
 * existing files and told of progress, and its refusal leaves as an ArchiveError just as a data
 * fault does.
 */
#include "setup/archive/extractor.h"

#include <algorithm>
#include <optional>

#include "setup/archive/codecs/crc32.h"
#include "setup/archive/entry_path.h"
#include "setup/archive/folder_reader.h"

namespace qex::archive {

namespace {

constexpr size_t kChunkSize = 1 << 18;

// Serves a single Run: the progress totals and paths build up in the members, and the references
// must stay valid until it returns.
class Extraction {
 public:
  Extraction(SevenZipArchive& archive, const std::vector<bool>& selected, ExtractTarget& target,
             ExtractObserver& observer)
      : archive_(archive), selected_(selected), target_(target), observer_(observer) {}

  void Run() {
    const std::vector<FileEntry>& files = archive_.files();
    if (selected_.size() != files.size()) {
      throw ArchiveError(ArchiveFault::kDataError, "selection does not match the entries");
    }
    paths_.resize(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
      if (!Wanted(i)) continue;
      paths_[i] = SafeEntryPath(files[i].name);
      if (!paths_[i])
        throw ArchiveError(ArchiveFault::kUnsafePath, "entry outside the target folder");
      total_ += files[i].size;
    }
    // Entries without a stream need no decoding, so they are finished before a packed folder is
    // opened.
    for (size_t i = 0; i < files.size(); ++i) {
      if (!Wanted(i) || files[i].has_stream) continue;
      if (files[i].is_directory) {
        target_.CreateFolder(*paths_[i], files[i].attributes);
        observer_.Extracted(files[i]);
      } else {
        WriteEntry(i, nullptr);
      }
    }
    ExtractFolders();
  }

 private:
  // Anti entries carry no content to write, so they are left out even when selected.
  bool Wanted(size_t i) const { return selected_[i] && !archive_.files()[i].is_anti; }

  void ExtractFolders() {
    const std::vector<FileEntry>& files = archive_.files();
    // Groups the entries by packed folder. The header parser assigns streams in file order, so
    // each list is also in stream order, which the reading below depends on.
    std::vector<std::vector<size_t>> members(archive_.streams().folders.size());
    for (size_t i = 0; i < files.size(); ++i) {
      if (files[i].has_stream) members[files[i].folder].push_back(i);
    }
    for (size_t f = 0; f < members.size(); ++f) {
      const auto last =
          std::find_if(members[f].rbegin(), members[f].rend(), [&](size_t i) { return Wanted(i); });
      if (last == members[f].rend()) continue;
      // Decoding stops after the last wanted entry. With five members and the last wanted one at
      // index 2, the reverse distance is 2 and `end` is 3, so members 3 and 4 are never decoded.
      const size_t end = members[f].size() - static_cast<size_t>(last - members[f].rbegin());
      try {
        std::unique_ptr<InStream> stream = archive_.OpenFolder(f);
        for (size_t k = 0; k < end; ++k) {
          const size_t i = members[f][k];
          if (Wanted(i)) {
            WriteEntry(i, stream.get());
          } else {
            Copy(*stream, files[i].size, nullptr, nullptr);
          }
        }
      } catch (const ArchiveError& error) {
        // A wrong key yields garbage that shows up as a data or CRC fault. Cancellation and write
        // errors are rethrown unchanged, even for an encrypted folder.
        const bool damaged =
            error.fault() == ArchiveFault::kDataError || error.fault() == ArchiveFault::kCrcError;
        if (damaged && IsEncrypted(archive_.streams().folders[f])) {
          throw ArchiveError(ArchiveFault::kWrongPassword, "wrong password for the data");
        }
        throw;
      }
    }
  }

  // Writes entry `i` from `stream` (nullptr for an empty file), unless it exists and the
  // observer keeps the existing file.
  void WriteEntry(size_t i, InStream* stream) {
    const FileEntry& entry = archive_.files()[i];
    std::unique_ptr<OutFile> out;
    const std::optional<ExistingFile> existing = target_.Existing(*paths_[i]);
    const ExtractObserver::Overwrite answer =
        existing ? observer_.OnExisting(entry, *existing) : ExtractObserver::Overwrite::kReplace;
    if (answer == ExtractObserver::Overwrite::kCancel) {
      throw ArchiveError(ArchiveFault::kCancelled, "extraction cancelled");
    }
    // When the existing file is kept, `out` stays null: the data is still read and its CRC
    // checked, but nothing is committed or reported as extracted.
    if (answer == ExtractObserver::Overwrite::kReplace) out = target_.CreateOutFile(*paths_[i]);
    if (!observer_.Progress(entry, done_, total_)) {
      throw ArchiveError(ArchiveFault::kCancelled, "extraction cancelled");
    }
    if (stream != nullptr) {
      const uint32_t crc = Copy(*stream, entry.size, out.get(), &entry);
      if (entry.crc && crc != *entry.crc) {
        throw ArchiveError(ArchiveFault::kCrcError, "data checksum mismatch");
      }
    }
    // Reached only after the checksum has matched; an earlier throw destroys `out` uncommitted.
    if (out) {
      out->Commit(entry.modification_time, entry.attributes);
      observer_.Extracted(entry);
    }
  }

  // Moves `size` bytes from the stream into `out` (or nowhere), returning their CRC. With an
  // entry, progress is reported after each chunk.
  uint32_t Copy(InStream& stream, uint64_t size, OutFile* out, const FileEntry* entry) {
    if (buffer_.empty()) buffer_.resize(kChunkSize);
    uint32_t crc = 0;
    while (size > 0) {
      const size_t want = static_cast<size_t>(std::min<uint64_t>(size, buffer_.size()));
      const size_t got = stream.Read(buffer_.data(), want);
      if (got == 0) throw ArchiveError(ArchiveFault::kDataError, "packed data ends early");
      crc = Crc32(buffer_.data(), got, crc);
      if (out != nullptr) out->Write({buffer_.data(), got});
      size -= got;
      // Unwanted entries pass no entry and are not in `total_`, so they must not count as done.
      if (entry != nullptr) {
        done_ += got;
        if (!observer_.Progress(*entry, done_, total_)) {
          throw ArchiveError(ArchiveFault::kCancelled, "extraction cancelled");
        }
      }
    }
    return crc;
  }

  SevenZipArchive& archive_;
  const std::vector<bool>& selected_;
  ExtractTarget& target_;
  ExtractObserver& observer_;
  std::vector<std::optional<EntryPath>> paths_;
  std::vector<uint8_t> buffer_;
  uint64_t total_ = 0;
  uint64_t done_ = 0;
};

}  // namespace

void ExtractEntries(SevenZipArchive& archive, const std::vector<bool>& selected,
                    ExtractTarget& target, ExtractObserver& observer) {
  Extraction(archive, selected, target, observer).Run();
}

}  // namespace qex::archive
