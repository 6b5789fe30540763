/*
 * Opens a 7z archive by checking its fixed start header, loading the header that this points to
 * and unpacking that as long as it is itself encoded. The plain header is then parsed into the
 * database, and the archive offset of each folder's packed data is worked out once. Later calls
 * use those offsets and the database to open a folder's decoded stream or to sum its packed size.
 * The source and the key ring are shared by header decoding and folder reading.
 */
#include "setup/archive/sevenzip_archive.h"

#include <algorithm>
#include <array>

#include "setup/archive/codecs/crc32.h"
#include "setup/archive/folder_reader.h"
#include "setup/archive/header_parser.h"
#include "setup/archive/header_reader.h"

namespace qex::archive {

namespace {

constexpr std::array<uint8_t, 6> kSignature = {'7', 'z', 0xBC, 0xAF, 0x27, 0x1C};
// Positions stored in the archive count from the end of this block, so it is added to each of them
// before reading.
constexpr uint64_t kSignatureHeaderSize = 32;
// Headers (also once decoded) larger than this are refused rather than allocated.
constexpr uint64_t kMaxHeaderSize = uint64_t{64} << 20;
// An encoded header may describe another encoded header; real archives nest once.
constexpr int kMaxHeaderNesting = 4;
// The most that one Read call is asked for while a header is decoded.
constexpr size_t kHeaderReadChunk = 1 << 16;

// Builds the value from single bytes, low byte first, so neither the alignment of `p` nor the
// machine's byte order matters. The casts come before the shifts, as a byte shifted by 24 could
// overflow a signed int.
uint32_t LoadUInt32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

uint64_t LoadUInt64(const uint8_t* p) {
  return LoadUInt32(p) | (static_cast<uint64_t>(LoadUInt32(p + 4)) << 32);
}

// The archive offset of each folder's first packed stream; every packed stream must lie inside
// the archive.
std::vector<uint64_t> FolderPackOffsets(const StreamsInfo& streams, uint64_t archive_size) {
  const auto truncated = [] {
    return ArchiveError(ArchiveFault::kDataError, "packed data lies beyond the end of the archive");
  };
  // The subtraction needs an archive of at least kSignatureHeaderSize bytes, which ReadHeader has
  // made sure of before either caller gets here.
  if (streams.pack_position > archive_size - kSignatureHeaderSize) throw truncated();
  std::vector<uint64_t> stream_offsets;
  uint64_t offset = kSignatureHeaderSize + streams.pack_position;
  for (uint64_t size : streams.pack_sizes) {
    // `offset` never passes archive_size, so the subtraction cannot wrap, while offset + size
    // could. With 100 bytes, pack_position 8 and sizes 20 and 40, the streams start at 40 and 60
    // and end exactly at 100; one more byte would throw.
    if (size > archive_size - offset) throw truncated();
    stream_offsets.push_back(offset);
    offset += size;
  }
  std::vector<uint64_t> folder_offsets;
  for (const Folder& folder : streams.folders) {
    folder_offsets.push_back(stream_offsets[folder.first_pack_stream]);
  }
  return folder_offsets;
}

}  // namespace

SevenZipArchive::SevenZipArchive(std::unique_ptr<ArchiveSource> source, PasswordSource password)
    : source_(std::move(source)), keys_(std::move(password)) {
  const std::vector<uint8_t> header = ReadHeader();
  // An archive without a header has no entries: the database and the offsets stay empty.
  if (header.empty()) return;
  HeaderReader reader(header);
  // ReadHeader looked at the type with a reader of its own, so this one has to step over it again
  // before ParseHeader.
  reader.ReadNumber();  // kHeader, checked by ReadHeader
  database_ = ParseHeader(reader);
  folder_pack_offsets_ = FolderPackOffsets(database_.streams, source_->Size());
}

std::vector<uint8_t> SevenZipArchive::ReadHeader() {
  const uint64_t archive_size = source_->Size();
  std::array<uint8_t, kSignatureHeaderSize> start{};
  if (archive_size < kSignatureHeaderSize) {
    throw ArchiveError(ArchiveFault::kUnsupported, "not a 7z archive");
  }
  source_->ReadAt(0, start.data(), start.size());
  if (!std::equal(kSignature.begin(), kSignature.end(), start.begin())) {
    throw ArchiveError(ArchiveFault::kUnsupported, "not a 7z archive");
  }
  if (start[6] != 0) throw ArchiveError(ArchiveFault::kUnsupported, "unknown 7z version");
  // The checksum covers bytes 12 to 31, which hold the offset, size and checksum of the header, so
  // it is compared before those fields are used.
  if (Crc32(start.data() + 12, 20) != LoadUInt32(start.data() + 8)) {
    throw ArchiveError(ArchiveFault::kCrcError, "start header checksum mismatch");
  }
  const uint64_t offset = LoadUInt64(start.data() + 12);
  const uint64_t size = LoadUInt64(start.data() + 20);
  const uint32_t crc = LoadUInt32(start.data() + 28);
  if (size == 0) return {};
  const uint64_t available = archive_size - kSignatureHeaderSize;
  // Compared by subtraction because both fields are 64-bit values from the file and their sum
  // could wrap. With 100 bytes available and offset 90, a size of 10 passes and 11 is refused.
  if (offset > available || size > available - offset) {
    throw ArchiveError(ArchiveFault::kDataError, "archive is truncated");
  }
  // Must come before the vector below is allocated with this size.
  if (size > kMaxHeaderSize) throw ArchiveError(ArchiveFault::kUnsupported, "header too large");
  std::vector<uint8_t> header(static_cast<size_t>(size));
  source_->ReadAt(kSignatureHeaderSize + offset, header.data(), header.size());
  if (Crc32(header.data(), header.size()) != crc) {
    throw ArchiveError(ArchiveFault::kCrcError, "header checksum mismatch");
  }
  // Five passes allow four decodings: the last pass can still accept a plain header, but another
  // encoded one ends in the error below.
  for (int round = 0; round <= kMaxHeaderNesting; ++round) {
    HeaderReader reader(header);
    const uint64_t type = reader.ReadNumber();
    if (type == kHeader) return header;
    if (type != kEncodedHeader) break;
    header = DecodeHeader(ParseStreamsInfo(reader));
  }
  throw ArchiveError(ArchiveFault::kDataError, "corrupt header");
}

std::vector<uint8_t> SevenZipArchive::DecodeHeader(const StreamsInfo& streams) {
  uint64_t total = 0;
  for (const Folder& folder : streams.folders) {
    // `total` stays at or below kMaxHeaderSize, so the subtraction cannot wrap however large the
    // declared sizes are.
    if (folder.UnpackSize() > kMaxHeaderSize - total) {
      throw ArchiveError(ArchiveFault::kUnsupported, "header too large");
    }
    total += folder.UnpackSize();
  }
  const std::vector<uint64_t> offsets = FolderPackOffsets(streams, source_->Size());
  std::vector<uint8_t> header;
  header.reserve(static_cast<size_t>(total));
  for (size_t f = 0; f < streams.folders.size(); ++f) {
    const Folder& folder = streams.folders[f];
    try {
      std::unique_ptr<InStream> stream =
          archive::OpenFolder(*source_, offsets[f], streams, f, keys_);
      const size_t start = header.size();
      header.resize(start + static_cast<size_t>(folder.UnpackSize()));
      size_t done = start;
      while (done < header.size()) {
        const size_t got =
            stream->Read(header.data() + done, std::min(header.size() - done, kHeaderReadChunk));
        // A stream that ends early leaves the rest of the buffer zero, and the checksum below is
        // taken over the full declared size.
        if (got == 0) break;
        done += got;
      }
      if (folder.unpack_crc &&
          Crc32(header.data() + start, header.size() - start) != *folder.unpack_crc) {
        // This throw also lands in the handler below, so for an encrypted folder the mismatch is
        // turned into kWrongPassword.
        throw ArchiveError(ArchiveFault::kCrcError, "header checksum mismatch");
      }
    } catch (const ArchiveError& error) {
      // Decrypting with a wrong key yields garbage, which shows up as bad data or a bad checksum.
      // Other faults, such as a read error, are passed on unchanged.
      const bool damaged =
          error.fault() == ArchiveFault::kDataError || error.fault() == ArchiveFault::kCrcError;
      if (damaged && IsEncrypted(folder)) {
        throw ArchiveError(ArchiveFault::kWrongPassword, "wrong password for the header");
      }
      throw;
    }
  }
  return header;
}

uint64_t SevenZipArchive::FolderPackedSize(size_t folder) const {
  const StreamsInfo& streams = database_.streams;
  const Folder& f = streams.folders[folder];
  uint64_t size = 0;
  // A folder's packed streams are consecutive: with first_pack_stream 2 and four packed inputs,
  // sizes 2 to 5 are added up.
  for (size_t i = 0; i < f.packed_inputs.size(); ++i)
    size += streams.pack_sizes[f.first_pack_stream + i];
  return size;
}

std::unique_ptr<InStream> SevenZipArchive::OpenFolder(size_t folder) {
  // The namespace is spelled out because the member of the same name would otherwise hide the free
  // function.
  return archive::OpenFolder(*source_, folder_pack_offsets_[folder], database_.streams, folder,
                             keys_);
}

}  // namespace qex::archive
