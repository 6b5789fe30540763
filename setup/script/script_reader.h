#pragma once

#include <string>
#include <string_view>

#include "setup/context/compiled_script.h"
#include "setup/context/run_context.h"

namespace qex {

// Reads the text of a compiled script. A text that ends before its last item, a list without its
// closing "$" line, or a number item that is no decimal number in range raises EReadError naming
// the item. Text after item 27 is ignored.
CompiledScript ReadCompiledScript(std::string_view text);

// Reads the compiled script file (the copy of the appended bytes) into ctx.Script, a block at a
// time: the lists take the memory of their lines and no more. Raises EInOutError when the file
// cannot be read, EReadError as ReadCompiledScript.
void LoadCompiledScript(RunContext& ctx, const std::string& file_name);

}  // namespace qex
