#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace qex {

// The size of the PE image at the start of `image` (a module's file, or at least its headers):
// the largest raw-data end (PointerToRawData + SizeOfRawData) over its section headers. Bytes
// appended to an executable start there. nullopt when the bytes are no PE image: no "MZ" or "PE"
// signature, no sections, a header or section table beyond the bytes, or an end beyond 32 bits.
// PE32 and PE32+ images both work: the section table is found through SizeOfOptionalHeader.
std::optional<uint32_t> GetStubSize(std::string_view image);

}  // namespace qex
