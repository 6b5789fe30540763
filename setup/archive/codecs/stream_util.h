#pragma once

#include <cstddef>
#include <cstdint>

#include "setup/archive/byte_stream.h"

namespace qex::archive {

[[noreturn]] void ThrowDataError(const char* what);

// Reads until `size` bytes are in or the stream ends; returns how many arrived.
size_t ReadFull(InStream& in, uint8_t* buffer, size_t size);

// Reads exactly `size` bytes; a stream that ends earlier is truncated data.
void ReadExact(InStream& in, uint8_t* buffer, size_t size);

}  // namespace qex::archive
