/*
 * Moves bytes between strings and COM streams in chunks, turning failed calls into VqError.
 * NewStreamWith builds on WriteAll and then rewinds, so its result can be read at once.
 */
#include "framework/data/binary/ole_streams.h"

#include <windows.h>

#include <array>

namespace framework::data::binary {
namespace {

constexpr ULONG kStreamChunk = 64 * 1024;

void CheckStream(HRESULT result, const char* operation) {
  if (FAILED(result)) throw VqError(std::string("IStream::") + operation + " failed");
}

}  // namespace

std::string ReadToEnd(IStream* stream) {
  if (stream == nullptr) throw VqError("No stream");
  std::string bytes;
  std::array<char, kStreamChunk> chunk;
  for (;;) {
    ULONG read = 0;
    const HRESULT result = stream->Read(chunk.data(), kStreamChunk, &read);
    CheckStream(result, "Read");
    bytes.append(chunk.data(), read);
    // The bytes are appended before this test, so a short last chunk that comes with S_FALSE is
    // kept.
    if (result == S_FALSE || read == 0) return bytes;
  }
}

void WriteAll(IStream* stream, std::string_view bytes) {
  if (stream == nullptr) throw VqError("No stream");
  while (!bytes.empty()) {
    const ULONG part =
        bytes.size() < kStreamChunk ? static_cast<ULONG>(bytes.size()) : kStreamChunk;
    ULONG written = 0;
    CheckStream(stream->Write(bytes.data(), part, &written), "Write");
    // A stream that reports success without taking a byte would otherwise keep this loop running
    // forever.
    if (written == 0) throw VqError("IStream::Write wrote nothing");
    bytes.remove_prefix(written);
  }
}

ComPtr<IStream> NewStreamWith(std::string_view bytes) {
  ComPtr<IStream> stream;
  // TRUE makes the stream free its memory when its last reference goes.
  if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, stream.Put()))) {
    throw VqError("CreateStreamOnHGlobal failed");
  }
  WriteAll(stream.get(), bytes);
  LARGE_INTEGER start = {};
  CheckStream(stream->Seek(start, STREAM_SEEK_SET, nullptr), "Seek");
  return stream;
}

}  // namespace framework::data::binary
