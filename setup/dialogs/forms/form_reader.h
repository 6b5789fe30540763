#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "setup/dialogs/forms/form_stream.h"
#include "setup/text/exceptions.h"

namespace qex {

// A dialog definition that cannot be read: the message names the byte offset in the file and what
// was expected there.
class EFormStreamError : public EReadError {
 public:
  EFormStreamError(size_t offset, const std::string& message);
  size_t offset() const { return offset_; }

 private:
  size_t offset_;
};

// Reads a dialog definition file (`.wzd`): the 16-bit resource header of an RCDATA resource
// ($FF, type 10, upper-case name, flags, data size), then the form stream in its data.
FormComponent ReadFormResource(std::string_view file);

// Reads a bare form stream ("TPF0", then the root component). `base_offset` is added to every
// offset reported, so messages name offsets in the enclosing file.
FormComponent ReadFormStream(std::string_view stream, size_t base_offset = 0);

// Nesting of components, lists and collections deeper than this is refused.
inline constexpr int kMaxFormNesting = 100;

}  // namespace qex
