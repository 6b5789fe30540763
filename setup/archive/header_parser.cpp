/*
 * Parses the archive header into folders, streams and file entries, rejecting inconsistent data
 * with an ArchiveError. Sections come in a fixed order and most are optional, so the callers read
 * a property id ahead and pass on to the next section when it does not match. Packed sizes come
 * first, then the folders that use them, then the division of each folder's output into streams.
 * File entries are read separately, and AssignStreams finally pairs them with those streams. Later
 * extraction indexes by these results without checking again.
 */
#include "setup/archive/header_parser.h"

#include <algorithm>
#include <string>

#include "setup/archive/byte_stream.h"

namespace qex::archive {

namespace {

constexpr size_t kMaxCoders = 32;
constexpr size_t kMaxCoderStreams = 32;
// Far more entries than any setup needs; keeps a forged count from exhausting memory.
constexpr size_t kMaxFiles = size_t{1} << 20;

[[noreturn]] void Corrupt(const std::string& what) {
  throw ArchiveError(ArchiveFault::kDataError, "corrupt header: " + what);
}

[[noreturn]] void Unsupported(const std::string& what) {
  throw ArchiveError(ArchiveFault::kUnsupported, "unsupported archive: " + what);
}

// Only defined digests are stored. With three items flagged 1, 0, 1, two values follow and go to
// items 0 and 2, while item 1 stays empty.
std::vector<std::optional<uint32_t>> ReadDigests(HeaderReader& reader, size_t count) {
  const std::vector<bool> defined = reader.ReadOptionalBitVector(count);
  std::vector<std::optional<uint32_t>> digests(count);
  for (size_t i = 0; i < count; ++i) {
    if (defined[i]) digests[i] = reader.ReadUInt32();
  }
  return digests;
}

// A nonzero byte says that the data is kept outside this record, which is not supported.
void CheckExternal(HeaderReader& reader) {
  if (reader.ReadByte() != 0) Unsupported("external header data");
}

// Visits the coder graph from `coder`, marking what it reaches; a coder met twice means a cycle
// or a shared output.
void MarkReachable(const Folder& folder, size_t coder, std::vector<bool>& seen, size_t depth) {
  if (seen[coder] || depth > kMaxCoders) Corrupt("coder graph has a cycle");
  seen[coder] = true;
  // Bind pairs use input numbers that run across all coders, so the inputs of the earlier coders
  // are counted first.
  size_t first_input = 0;
  for (size_t i = 0; i < coder; ++i) first_input += folder.coders[i].in_streams;
  for (size_t j = 0; j < folder.coders[coder].in_streams; ++j) {
    for (const BindPair& pair : folder.bind_pairs) {
      if (pair.in_index == first_input + j) MarkReachable(folder, pair.out_index, seen, depth + 1);
    }
  }
}

// Reads the coders, the bind pairs and the packed inputs, then verifies that they form one tree
// ending in `main_output`. FolderBuilder recurses over the result and depends on these checks.
Folder ReadFolder(HeaderReader& reader) {
  Folder folder;
  const size_t coder_count = reader.ReadCount(kMaxCoders);
  if (coder_count == 0) Corrupt("folder without coders");
  size_t total_inputs = 0;
  for (size_t i = 0; i < coder_count; ++i) {
    const uint8_t flags = reader.ReadByte();
    if ((flags & 0x80) != 0) Unsupported("alternative coder methods");
    // The low four bits give the length of the method id, 0x10 announces explicit stream counts
    // and 0x20 announces properties.
    const size_t id_size = flags & 0x0F;
    if (id_size > 8) Unsupported("method id longer than 8 bytes");
    Coder coder;
    // The id is big-endian: bytes 03 01 01 become 0x030101.
    for (uint8_t byte : reader.ReadBytes(id_size)) coder.method_id = (coder.method_id << 8) | byte;
    if ((flags & 0x10) != 0) {
      coder.in_streams = reader.ReadCount(kMaxCoderStreams);
      // Requiring a single output lets the rest of the code use a coder's index as its output
      // index.
      if (reader.ReadCount(kMaxCoderStreams) != 1) Unsupported("coder with several outputs");
    }
    if ((flags & 0x20) != 0) {
      const auto properties = reader.ReadBytes(reader.ReadCount(reader.Remaining()));
      coder.properties.assign(properties.begin(), properties.end());
    }
    // With at least one input per coder, `total_inputs` is never below `coder_count`, so the
    // subtractions below cannot wrap.
    if (coder.in_streams == 0) Corrupt("coder without input");
    total_inputs += coder.in_streams;
    folder.coders.push_back(std::move(coder));
  }
  // Joining n single-output coders into a tree takes n - 1 pairs and leaves one output free. Four
  // coders with seven inputs in all have three pairs and four packed inputs.
  const size_t bind_pair_count = coder_count - 1;
  std::vector<bool> input_bound(total_inputs, false);
  std::vector<bool> output_bound(coder_count, false);
  for (size_t i = 0; i < bind_pair_count; ++i) {
    BindPair pair;
    // ReadCount's limit is inclusive, so the largest valid index is passed.
    pair.in_index = reader.ReadCount(total_inputs - 1);
    pair.out_index = reader.ReadCount(coder_count - 1);
    if (input_bound[pair.in_index] || output_bound[pair.out_index]) Corrupt("bind pair reused");
    input_bound[pair.in_index] = output_bound[pair.out_index] = true;
    folder.bind_pairs.push_back(pair);
  }
  if (total_inputs < bind_pair_count + 1) Corrupt("folder without packed stream");
  const size_t packed_count = total_inputs - bind_pair_count;
  // A sole packed input is not stored in the header; it is the one input that no pair has bound.
  if (packed_count == 1) {
    folder.packed_inputs.push_back(static_cast<size_t>(
        std::find(input_bound.begin(), input_bound.end(), false) - input_bound.begin()));
  } else {
    for (size_t i = 0; i < packed_count; ++i) {
      const size_t input = reader.ReadCount(total_inputs - 1);
      if (input_bound[input]) Corrupt("packed stream feeds a bound input");
      // Marking the input as bound also catches a packed input listed twice. As `packed_count`
      // distinct inputs are taken, none is left without data.
      input_bound[input] = true;
      folder.packed_inputs.push_back(input);
    }
  }
  folder.main_output = static_cast<size_t>(
      std::find(output_bound.begin(), output_bound.end(), false) - output_bound.begin());
  std::vector<bool> seen(coder_count, false);
  MarkReachable(folder, folder.main_output, seen, 0);
  // Coders may feed each other in a loop apart from the main output. If coder 0 is the main one
  // and coders 1 and 2 feed each other, the visit marks only coder 0 and the folder is rejected
  // here.
  if (std::find(seen.begin(), seen.end(), false) != seen.end()) Corrupt("unused coder");
  return folder;
}

void ReadPackInfo(HeaderReader& reader, StreamsInfo& info) {
  info.pack_position = reader.ReadNumber();
  // The count is limited by the bytes left, which keeps the allocation below in proportion to the
  // header.
  const size_t count = reader.ReadCount(reader.Remaining());
  info.pack_sizes.assign(count, 0);
  for (;;) {
    const uint64_t type = reader.ReadNumber();
    if (type == kEnd) break;
    if (type == kSize) {
      for (uint64_t& size : info.pack_sizes) size = reader.ReadNumber();
    } else if (type == kCrc) {
      // Checksums of packed streams are read only to move past them.
      ReadDigests(reader, count);
    } else {
      Corrupt("unknown pack property");
    }
  }
}

// Needs `pack_sizes` from ReadPackInfo, against which the folders' use of packed streams is
// checked.
void ReadUnpackInfo(HeaderReader& reader, StreamsInfo& info) {
  if (reader.ReadNumber() != kFolder) Corrupt("folders expected");
  const size_t count = reader.ReadCount(reader.Remaining());
  CheckExternal(reader);
  size_t next_pack_stream = 0;
  for (size_t i = 0; i < count; ++i) {
    Folder folder = ReadFolder(reader);
    // Packed streams are numbered across folders: folders with 1, 4 and 1 packed inputs start at
    // 0, 1 and 5.
    folder.first_pack_stream = next_pack_stream;
    next_pack_stream += folder.packed_inputs.size();
    info.folders.push_back(std::move(folder));
  }
  // Keeps FolderBuilder's lookups in `pack_sizes` within range.
  if (next_pack_stream > info.pack_sizes.size()) Corrupt("folders use more packed streams");
  if (reader.ReadNumber() != kCodersUnpackSize) Corrupt("unpack sizes expected");
  // The sizes follow all folder descriptions, one for each coder because each has one output.
  for (Folder& folder : info.folders) {
    for (size_t i = 0; i < folder.coders.size(); ++i)
      folder.unpack_sizes.push_back(reader.ReadNumber());
  }
  for (;;) {
    const uint64_t type = reader.ReadNumber();
    if (type == kEnd) break;
    if (type != kCrc) Corrupt("unknown folder property");
    const auto digests = ReadDigests(reader, count);
    for (size_t i = 0; i < count; ++i) info.folders[i].unpack_crc = digests[i];
  }
}

// Splits each folder's output into streams. `type` holds an id that has been read but not yet
// handled, so an absent section falls through to the next. The resulting sizes and CRCs are flat
// lists in folder order.
void ReadSubStreamsInfo(HeaderReader& reader, StreamsInfo& info) {
  info.substream_counts.assign(info.folders.size(), 1);
  uint64_t type = reader.ReadNumber();
  if (type == kNumUnpackStream) {
    for (size_t& count : info.substream_counts) count = reader.ReadCount(reader.Remaining());
    type = reader.ReadNumber();
  }
  // Sizes are pushed one by one: each but the last of a folder costs a header byte, so a forged
  // count runs out of header before it can exhaust memory.
  for (size_t f = 0; f < info.folders.size(); ++f) {
    const size_t count = info.substream_counts[f];
    if (count == 0) continue;
    const uint64_t folder_size = info.folders[f].UnpackSize();
    uint64_t sum = 0;
    if (type == kSize) {
      for (size_t i = 1; i < count; ++i) {
        const uint64_t size = reader.ReadNumber();
        // Compared with what is left rather than by adding, so a huge size cannot overflow `sum`.
        if (size > folder_size - sum) Corrupt("stream sizes exceed their folder");
        sum += size;
        info.substream_sizes.push_back(size);
      }
    } else if (count > 1) {
      Corrupt("stream sizes missing");
    }
    // The last size is not stored but is the remainder: a folder of 100 bytes with stored sizes 30
    // and 50 ends with a stream of 20.
    info.substream_sizes.push_back(folder_size - sum);
  }
  if (type == kSize) type = reader.ReadNumber();

  size_t unknown_crcs = 0;
  for (size_t f = 0; f < info.folders.size(); ++f) {
    // A folder with one stream and a known CRC has no digest here, since both checksums would be
    // the same. If such a folder precedes one with three streams, three digests are stored, not
    // four.
    if (info.substream_counts[f] != 1 || !info.folders[f].unpack_crc) {
      unknown_crcs += info.substream_counts[f];
    }
  }
  info.substream_crcs.assign(info.substream_sizes.size(), std::nullopt);
  for (;;) {
    if (type == kEnd) break;
    if (type != kCrc) Corrupt("unknown stream property");
    const auto digests = ReadDigests(reader, unknown_crcs);
    size_t next_digest = 0;
    size_t stream = 0;
    for (size_t f = 0; f < info.folders.size(); ++f) {
      const size_t count = info.substream_counts[f];
      if (count == 1 && info.folders[f].unpack_crc) {
        // No digest is consumed, but the stream index must still advance to stay in step with the
        // flat list.
        ++stream;
        continue;
      }
      for (size_t i = 0; i < count; ++i) info.substream_crcs[stream++] = digests[next_digest++];
    }
    type = reader.ReadNumber();
  }
  // Runs whether or not a CRC section was present, so single-stream folders get their known
  // checksum in either case.
  size_t stream = 0;
  for (size_t f = 0; f < info.folders.size(); ++f) {
    if (info.substream_counts[f] == 1 && info.folders[f].unpack_crc) {
      info.substream_crcs[stream] = info.folders[f].unpack_crc;
    }
    stream += info.substream_counts[f];
  }
}

// Without a substreams section each folder holds exactly one stream, which takes over the folder's
// size and CRC.
void DefaultSubStreams(StreamsInfo& info) {
  info.substream_counts.assign(info.folders.size(), 1);
  for (const Folder& folder : info.folders) {
    info.substream_sizes.push_back(folder.UnpackSize());
    info.substream_crcs.push_back(folder.unpack_crc);
  }
}

std::vector<std::u16string> ReadNames(HeaderReader& reader, size_t count) {
  CheckExternal(reader);
  std::vector<std::u16string> names;
  names.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    std::u16string name;
    for (;;) {
      // The low byte is read in its own statement because the operands of | have no fixed
      // evaluation order.
      const uint8_t low = reader.ReadByte();
      const char16_t c = static_cast<char16_t>(low | (reader.ReadByte() << 8));
      if (c == 0) break;
      name.push_back(c);
    }
    names.push_back(std::move(name));
  }
  // The reader covers only the name property, so leftover bytes mean that the names and the file
  // count disagree.
  if (reader.Remaining() != 0) Corrupt("name count mismatch");
  return names;
}

void ReadFilesInfo(HeaderReader& reader, ArchiveDatabase& database) {
  const size_t count = reader.ReadCount(std::min(reader.Remaining(), kMaxFiles));
  std::vector<FileEntry>& files = database.files;
  files.resize(count);
  std::vector<bool> empty_stream(count, false);
  std::vector<bool> empty_file;
  std::vector<bool> anti;
  size_t empty_count = 0;
  for (;;) {
    const uint64_t type = reader.ReadNumber();
    if (type == kEnd) break;
    // Each property gets a reader limited to its own bytes. It cannot run into the next property,
    // and unknown ones are passed over because the outer reader has already moved on.
    HeaderReader property(reader.ReadBytes(reader.ReadNumber()));
    switch (type) {
      case kEmptyStream:
        empty_stream = property.ReadBitVector(count);
        empty_count =
            static_cast<size_t>(std::count(empty_stream.begin(), empty_stream.end(), true));
        break;
      case kEmptyFile:
        // This vector and the anti one hold a bit only for each entry without a stream, so
        // kEmptyStream has to come first to set `empty_count`.
        empty_file = property.ReadBitVector(empty_count);
        break;
      case kAnti:
        anti = property.ReadBitVector(empty_count);
        break;
      case kName: {
        std::vector<std::u16string> names = ReadNames(property, count);
        for (size_t i = 0; i < count; ++i) files[i].name = std::move(names[i]);
        break;
      }
      case kModificationTime: {
        const std::vector<bool> defined = property.ReadOptionalBitVector(count);
        CheckExternal(property);
        for (size_t i = 0; i < count; ++i) {
          if (defined[i]) files[i].modification_time = property.ReadUInt64();
        }
        break;
      }
      case kWinAttributes: {
        const std::vector<bool> defined = property.ReadOptionalBitVector(count);
        CheckExternal(property);
        for (size_t i = 0; i < count; ++i) {
          if (defined[i]) files[i].attributes = property.ReadUInt32();
        }
        break;
      }
      default:
        break;  // creation and access times, padding and others are not used
    }
  }
  // Missing vectors count as all false, which makes streamless entries plain directories.
  empty_file.resize(empty_count, false);
  anti.resize(empty_count, false);
  // `empty_index` counts only streamless entries. With empty_stream 0, 1, 0, 1 and empty_file 0,
  // 1, entry 1 is a directory and entry 3 an empty file.
  size_t empty_index = 0;
  for (size_t i = 0; i < count; ++i) {
    files[i].has_stream = !empty_stream[i];
    if (!files[i].has_stream) {
      files[i].is_directory = !empty_file[empty_index];
      files[i].is_anti = anti[empty_index];
      ++empty_index;
    }
  }
}

// Gives each file with a stream its folder, position and size, in folder order.
void AssignStreams(ArchiveDatabase& database) {
  const StreamsInfo& streams = database.streams;
  size_t folder = 0;
  size_t index_in_folder = 0;
  size_t stream = 0;
  for (FileEntry& file : database.files) {
    if (!file.has_stream) continue;
    // Passes used-up folders and those without streams. Counts 2, 0, 1 place three files at folder
    // 0 positions 0 and 1, then folder 2 position 0.
    while (folder < streams.folders.size() && index_in_folder >= streams.substream_counts[folder]) {
      ++folder;
      index_in_folder = 0;
    }
    if (folder >= streams.folders.size()) Corrupt("more files than streams");
    file.folder = folder;
    file.index_in_folder = index_in_folder++;
    file.size = streams.substream_sizes[stream];
    file.crc = streams.substream_crcs[stream];
    ++stream;
  }
  // Each stream must belong to a file; a leftover one means that the two lists do not match.
  if (stream != streams.substream_sizes.size()) Corrupt("more streams than files");
}

}  // namespace

StreamsInfo ParseStreamsInfo(HeaderReader& reader) {
  StreamsInfo info;
  uint64_t type = reader.ReadNumber();
  if (type == kPackInfo) {
    ReadPackInfo(reader, info);
    type = reader.ReadNumber();
  }
  if (type == kUnpackInfo) {
    ReadUnpackInfo(reader, info);
    type = reader.ReadNumber();
  }
  if (type == kSubStreamsInfo) {
    ReadSubStreamsInfo(reader, info);
    type = reader.ReadNumber();
  } else {
    // Fills the per-stream lists that AssignStreams indexes even when the section is absent.
    DefaultSubStreams(info);
  }
  if (type != kEnd) Corrupt("streams description not ended");
  return info;
}

ArchiveDatabase ParseHeader(HeaderReader& reader) {
  ArchiveDatabase database;
  uint64_t type = reader.ReadNumber();
  if (type == kArchiveProperties) {
    while (reader.ReadNumber() != kEnd) reader.Skip(reader.ReadNumber());
    type = reader.ReadNumber();
  }
  if (type == kAdditionalStreamsInfo) {
    // Parsed to move past the section; the result is dropped.
    ParseStreamsInfo(reader);
    type = reader.ReadNumber();
  }
  if (type == kMainStreamsInfo) {
    database.streams = ParseStreamsInfo(reader);
    type = reader.ReadNumber();
  }
  if (type == kFilesInfo) {
    ReadFilesInfo(reader, database);
    type = reader.ReadNumber();
  }
  if (type != kEnd) Corrupt("header not ended");
  // Also runs when there is no files section, so streams without files are still rejected.
  AssignStreams(database);
  return database;
}

}  // namespace qex::archive
