#pragma once

#include "setup/archive/archive_database.h"
#include "setup/archive/header_reader.h"

namespace qex::archive {

// Property identifiers of the header.
enum PropertyId : uint64_t {
  kEnd = 0x00,
  kHeader = 0x01,
  kArchiveProperties = 0x02,
  kAdditionalStreamsInfo = 0x03,
  kMainStreamsInfo = 0x04,
  kFilesInfo = 0x05,
  kPackInfo = 0x06,
  kUnpackInfo = 0x07,
  kSubStreamsInfo = 0x08,
  kSize = 0x09,
  kCrc = 0x0A,
  kFolder = 0x0B,
  kCodersUnpackSize = 0x0C,
  kNumUnpackStream = 0x0D,
  kEmptyStream = 0x0E,
  kEmptyFile = 0x0F,
  kAnti = 0x10,
  kName = 0x11,
  kModificationTime = 0x14,
  kWinAttributes = 0x15,
  kEncodedHeader = 0x17,
};

// Reads the streams description that follows kMainStreamsInfo or kEncodedHeader, up to and
// including its kEnd. The folders' coder graphs are checked: every coder reachable once from
// the single unbound output, every input fed exactly once.
StreamsInfo ParseStreamsInfo(HeaderReader& reader);

// Reads the plain header that follows kHeader and ties the files to their folder streams.
ArchiveDatabase ParseHeader(HeaderReader& reader);

}  // namespace qex::archive
