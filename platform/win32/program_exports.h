#pragma once

namespace platform {

// An export of the program (the executable) that loaded the calling module; null when it has
// none of that name. Module libraries reach the program's services through it.
void* FindProgramExport(const char* name);

}  // namespace platform
