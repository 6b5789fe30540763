#pragma once

// The caller's IStream as bytes, and bytes as a new IStream.

#include <objidl.h>

#include <string>
#include <string_view>

#include "framework/api/com_support.h"

namespace framework::data::binary {

// Everything from the stream's current position to its end; throws VqError when the stream
// cannot be read.
std::string ReadToEnd(IStream* stream);
// Writes all of `bytes` at the stream's current position; throws VqError when it cannot.
void WriteAll(IStream* stream, std::string_view bytes);
// A new memory stream holding `bytes`, positioned at its start.
ComPtr<IStream> NewStreamWith(std::string_view bytes);

}  // namespace framework::data::binary
