/*
 * Turns a folder's coder graph into one readable stream. FolderBuilder starts at the coder with
 * the main output and works back through the bind pairs, creating a decoder for each coder and a
 * PackStream wherever an input is fed from the archive. Reads on the result then pull data through
 * that chain on demand. An ExactSizeStream on the outside enforces the declared size. The code
 * relies on the header parser having checked the graph.
 */
#include "setup/archive/folder_reader.h"

#include <algorithm>
#include <vector>

namespace qex::archive {

namespace {

constexpr size_t kPackBufferSize = 1 << 16;

// One packed stream: a slice of the archive, read through a buffer.
class PackStream : public InStream {
 public:
  PackStream(ArchiveSource& source, uint64_t offset, uint64_t size)
      : source_(source), offset_(offset), remaining_(size) {}

  // Refills the buffer only when it is used up, so a 100000-byte slice is loaded as 65536 and then
  // 34464 bytes. A result shorter than `size` means the slice has ended.
  size_t Read(uint8_t* buffer, size_t size) override {
    size_t done = 0;
    while (done < size) {
      if (position_ == filled_) {
        if (remaining_ == 0) break;
        if (buffer_.empty()) buffer_.resize(kPackBufferSize);
        filled_ = static_cast<size_t>(std::min<uint64_t>(remaining_, buffer_.size()));
        source_.ReadAt(offset_, buffer_.data(), filled_);
        offset_ += filled_;
        remaining_ -= filled_;
        position_ = 0;
      }
      const size_t part = std::min(size - done, filled_ - position_);
      std::copy_n(buffer_.data() + position_, part, buffer + done);
      position_ += part;
      done += part;
    }
    return done;
  }

 private:
  ArchiveSource& source_;
  uint64_t offset_;
  uint64_t remaining_;
  std::vector<uint8_t> buffer_;
  size_t position_ = 0;
  size_t filled_ = 0;
};

// Ends the folder's output at its declared size and insists on getting all of it.
class ExactSizeStream : public InStream {
 public:
  ExactSizeStream(std::unique_ptr<InStream> input, uint64_t size)
      : input_(std::move(input)), remaining_(size) {}

  // Loops because a decoder may return fewer bytes than asked. Once `remaining_` is 0 it returns 0
  // without touching the input, so surplus decoder output is never delivered.
  size_t Read(uint8_t* buffer, size_t size) override {
    const size_t wanted = static_cast<size_t>(std::min<uint64_t>(size, remaining_));
    size_t done = 0;
    while (done < wanted) {
      const size_t got = input_->Read(buffer + done, wanted - done);
      if (got == 0) throw ArchiveError(ArchiveFault::kDataError, "packed data ends early");
      done += got;
    }
    remaining_ -= done;
    return done;
  }

 private:
  std::unique_ptr<InStream> input_;
  uint64_t remaining_;
};

class FolderBuilder {
 public:
  FolderBuilder(ArchiveSource& source, uint64_t pack_offset, const StreamsInfo& streams,
                const Folder& folder, KeyRing& keys)
      : source_(source), streams_(streams), folder_(folder), keys_(keys) {
    // Packed streams lie back to back in the archive: from offset 100, sizes 10, 20 and 30 give
    // offsets 100, 110 and 130.
    uint64_t offset = pack_offset;
    for (size_t i = 0; i < folder.packed_inputs.size(); ++i) {
      pack_offsets_.push_back(offset);
      offset += streams.pack_sizes[folder.first_pack_stream + i];
    }
  }

  // The header parser has checked that the graph is a tree, so this recursion ends.
  std::unique_ptr<InStream> Build(size_t coder_index) {
    // Inputs are numbered across all coders in order. With coders of 1, 4 and 1 inputs, the inputs
    // of the third start at 5.
    size_t first_input = 0;
    for (size_t i = 0; i < coder_index; ++i) first_input += folder_.coders[i].in_streams;
    const Coder& coder = folder_.coders[coder_index];
    std::vector<std::unique_ptr<InStream>> inputs;
    for (size_t j = 0; j < coder.in_streams; ++j) inputs.push_back(Input(first_input + j));
    return CreateDecoder(coder, std::move(inputs), folder_.unpack_sizes[coder_index], keys_);
  }

 private:
  std::unique_ptr<InStream> Input(size_t input_index) {
    for (const BindPair& pair : folder_.bind_pairs) {
      // Each coder has exactly one output, so an output index is also a coder index.
      if (pair.in_index == input_index) return Build(pair.out_index);
    }
    // An unbound input is listed in `packed_inputs`, so the search succeeds, and its place there
    // selects the packed stream.
    const auto packed =
        std::find(folder_.packed_inputs.begin(), folder_.packed_inputs.end(), input_index);
    const size_t k = static_cast<size_t>(packed - folder_.packed_inputs.begin());
    return std::make_unique<PackStream>(source_, pack_offsets_[k],
                                        streams_.pack_sizes[folder_.first_pack_stream + k]);
  }

  ArchiveSource& source_;
  const StreamsInfo& streams_;
  const Folder& folder_;
  KeyRing& keys_;
  std::vector<uint64_t> pack_offsets_;
};

}  // namespace

// The PackStreams keep a reference to `source`, which must outlive the returned stream; the
// builder itself is needed only during this call.
std::unique_ptr<InStream> OpenFolder(ArchiveSource& source, uint64_t pack_offset,
                                     const StreamsInfo& streams, size_t folder_index,
                                     KeyRing& keys) {
  const Folder& folder = streams.folders[folder_index];
  FolderBuilder builder(source, pack_offset, streams, folder, keys);
  return std::make_unique<ExactSizeStream>(builder.Build(folder.main_output), folder.UnpackSize());
}

bool IsEncrypted(const Folder& folder) {
  return std::any_of(folder.coders.begin(), folder.coders.end(),
                     [](const Coder& coder) { return coder.method_id == kMethodAes256; });
}

}  // namespace qex::archive
