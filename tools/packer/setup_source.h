#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "setup/context/compiled_script.h"

namespace qex::packer {

// A fault in a setup source, with its place: "<source name>:<line>: <what>".
class SourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Turns a readable setup source (the format of tools/packer/README.md) into the compiled script's
// lists. `source_name` is the path written into each statement's default source position.
CompiledScript ParseSetupSource(std::string_view source, const std::string& source_name);

// The compiled script text of a setup source.
std::string PackSetupSource(std::string_view source, const std::string& source_name);

}  // namespace qex::packer
