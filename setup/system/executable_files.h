#pragma once

#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "setup/debug_log/debug_log.h"

namespace qex {

// A Windows executable (program or library) built for another machine than i386: true when the
// PE header's machine field is not 0x014C. Any file that is no readable executable gives false.
bool Is64BitExecutable(platform::FileSystem& file_system, DebugLog& log, const std::string& file);
// The header bytes of an executable as Is64BitExecutable reads them.
bool Is64BitExecutableImage(std::string_view bytes);

// False when the file-name part of `name` holds one of \ / : * ? " < > |.
bool IsLegalFileName(std::string_view name);

}  // namespace qex
