#pragma once

#include <string>

#include "setup/context/compiled_script.h"
#include "setup/script/script_reader.h"

namespace qex::packer {

// Writes the 27 items of a compiled script as CR LF lines, the form ReadCompiledScript reads:
// ReadCompiledScript(WriteCompiledScript(s)) == s. The lists of ParameterLists are written one
// after the other as item 3; a parameter line "$" is written "$DOLLAR$". Raises
// std::invalid_argument for what the format cannot hold: a line break inside a line, or a line
// "$" in a list other than the parameter block.
std::string WriteCompiledScript(const CompiledScript& script);

}  // namespace qex::packer
