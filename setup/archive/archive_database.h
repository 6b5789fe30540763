#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qex::archive {

// One coder of a folder: a method with its property bytes, reading `in_streams` inputs and
// writing one output.
struct Coder {
  uint64_t method_id = 0;
  std::vector<uint8_t> properties;
  size_t in_streams = 1;
};

// An input of the folder's coders fed by another coder's output.
struct BindPair {
  size_t in_index = 0;   // over all coders' inputs, in coder order
  size_t out_index = 0;  // coder index (each coder has one output)
};

// A unit of packed data: coders, how their streams connect, and which packed streams feed the
// remaining inputs.
struct Folder {
  std::vector<Coder> coders;
  std::vector<BindPair> bind_pairs;
  std::vector<size_t> packed_inputs;   // input index fed by each of the folder's packed streams
  std::vector<uint64_t> unpack_sizes;  // per coder output
  std::optional<uint32_t> unpack_crc;
  size_t first_pack_stream = 0;  // index into StreamsInfo::pack_sizes
  size_t main_output = 0;        // the coder whose output is not bound

  uint64_t UnpackSize() const { return unpack_sizes[main_output]; }
};

// The packed streams, folders and the files' slices of folder output (substreams).
struct StreamsInfo {
  uint64_t pack_position = 0;  // relative to the end of the signature header
  std::vector<uint64_t> pack_sizes;
  std::vector<Folder> folders;
  std::vector<size_t> substream_counts;  // per folder
  std::vector<uint64_t> substream_sizes;
  std::vector<std::optional<uint32_t>> substream_crcs;
};

// One entry of the archive.
struct FileEntry {
  std::u16string name;
  bool has_stream = false;
  bool is_directory = false;
  bool is_anti = false;
  uint64_t size = 0;
  std::optional<uint32_t> crc;
  std::optional<uint64_t> modification_time;  // FILETIME: 100 ns since 1601
  std::optional<uint32_t> attributes;
  // For entries with a stream: the folder and the stream's position in it.
  size_t folder = 0;
  size_t index_in_folder = 0;
};

struct ArchiveDatabase {
  StreamsInfo streams;
  std::vector<FileEntry> files;
};

}  // namespace qex::archive
