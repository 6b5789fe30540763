/*
 * Serves the archive library's file access through standard streams and std::filesystem.
 * OpenArchive yields a source that reads at given offsets, and OpenTarget yields a target that
 * makes folders and output files below one root. An archive that cannot be opened is reported as a
 * null pointer, while later read and write failures throw ArchiveError. An output file stays on
 * disk only if Commit succeeds.
 */
#include "setup/archive/std_archive_host.h"

#include <filesystem>
#include <fstream>

#include "setup/archive/byte_stream.h"
#include "unicode/utf8.h"

namespace qex::archive {

namespace {

namespace fs = std::filesystem;

class FileSource : public ArchiveSource {
 public:
  FileSource(std::ifstream file, uint64_t size) : file_(std::move(file)), size_(size) {}
  uint64_t Size() const override { return size_; }
  void ReadAt(uint64_t offset, uint8_t* buffer, size_t size) override {
    // A failed read leaves the stream's error state set, and seekg and read would then do nothing;
    // clearing it keeps one failure from spoiling later reads.
    file_.clear();
    file_.seekg(static_cast<std::streamoff>(offset));
    file_.read(reinterpret_cast<char*>(buffer), static_cast<std::streamsize>(size));
    // A read that hits the end of the file counts as a failure too, so the caller gets all the
    // bytes asked for or an exception.
    if (!file_ || static_cast<size_t>(file_.gcount()) != size) {
      throw ArchiveError(ArchiveFault::kReadError, "cannot read the archive");
    }
  }

 private:
  std::ifstream file_;
  uint64_t size_;
};

class StdOutFile : public OutFile {
 public:
  // `file_` is opened from the member `path_`, as the parameter has been moved from by then; this
  // relies on `path_` being declared first.
  explicit StdOutFile(fs::path path) : path_(std::move(path)), file_(path_, std::ios::binary) {
    if (!file_) throw ArchiveError(ArchiveFault::kWriteError, "cannot create " + path_.string());
  }
  ~StdOutFile() override {
    if (committed_) return;
    // Closed before removal because Windows does not delete a file that this stream still holds
    // open. The error_code overload keeps the destructor from throwing.
    file_.close();
    std::error_code ignored;
    fs::remove(path_, ignored);
  }
  void Write(std::span<const uint8_t> bytes) override {
    file_.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
    if (!file_) throw ArchiveError(ArchiveFault::kWriteError, "cannot write " + path_.string());
  }
  // Time and attributes are ignored here. Closing flushes buffered data, so a full disk may only
  // show up now; `committed_` then stays false and the destructor removes the file.
  void Commit(std::optional<uint64_t>, std::optional<uint32_t>) override {
    file_.close();
    if (!file_) throw ArchiveError(ArchiveFault::kWriteError, "cannot write " + path_.string());
    committed_ = true;
  }

 private:
  fs::path path_;
  std::ofstream file_;
  bool committed_ = false;
};

class StdTarget : public ExtractTarget {
 public:
  explicit StdTarget(fs::path root) : root_(std::move(root)) {}

  std::optional<ExistingFile> Existing(const EntryPath& path) override {
    std::error_code error;
    const fs::path full = Full(path);
    if (!fs::is_regular_file(full, error)) return std::nullopt;
    // Only the size is filled in; the other fields keep their defaults.
    return ExistingFile{.size = fs::file_size(full, error)};
  }
  void CreateFolder(const EntryPath& path, std::optional<uint32_t>) override {
    std::error_code error;
    // Makes missing parents as well, and a folder that exists already is no error.
    fs::create_directories(Full(path), error);
    if (error) throw ArchiveError(ArchiveFault::kWriteError, "cannot create a folder");
  }
  std::unique_ptr<OutFile> CreateOutFile(const EntryPath& path) override {
    const fs::path full = Full(path);
    std::error_code error;
    // Entries may come without a folder entry of their own, so the parents are made here.
    fs::create_directories(full.parent_path(), error);
    if (error) throw ArchiveError(ArchiveFault::kWriteError, "cannot create a folder");
    return std::make_unique<StdOutFile>(full);
  }

 private:
  fs::path Full(const EntryPath& path) const {
    fs::path full = root_;
    for (const std::u16string& component : path) full /= unicode::Utf16ToUtf8(component);
    return full;
  }

  fs::path root_;
};

}  // namespace

std::unique_ptr<ArchiveSource> StdArchiveHost::OpenArchive(const std::string& path) {
  std::error_code error;
  // Folders and missing paths both end here, as the error_code overload reports them as false
  // instead of throwing.
  if (!fs::is_regular_file(path, error)) return nullptr;
  const uint64_t size = fs::file_size(path, error);
  if (error) return nullptr;
  std::ifstream file(path, std::ios::binary);
  if (!file) return nullptr;
  return std::make_unique<FileSource>(std::move(file), size);
}

std::unique_ptr<ExtractTarget> StdArchiveHost::OpenTarget(const std::string& folder) {
  return std::make_unique<StdTarget>(fs::path(folder));
}

std::string StdArchiveHost::ToAnsi(std::u16string_view text) { return unicode::Utf16ToUtf8(text); }

std::u16string StdArchiveHost::FromAnsi(std::string_view text) {
  return unicode::Utf8ToUtf16(text);
}

}  // namespace qex::archive
