#pragma once

#include <string>
#include <string_view>

#include "setup/dialogs/forms/form_stream.h"
#include "setup/text/exceptions.h"

namespace qex {

// Writes a form stream ("TPF0" and the root component). Every value is written with its own tag.
// Raises EWriteError for what the format cannot hold (a name longer than 255 bytes, an empty
// set element, an integer outside its tag's range).
std::string WriteFormStream(const FormComponent& root);

// The stream inside a 16-bit RCDATA resource header, as a dialog definition file (`.wzd`).
// The resource name is upper-cased; empty gives the root's class name.
std::string WriteFormResource(const FormComponent& root, std::string_view resource_name = {});

class EWriteError : public Exception {
 public:
  using Exception::Exception;
};

}  // namespace qex
