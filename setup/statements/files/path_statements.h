#pragma once

#include "setup/run/script_run.h"

namespace qex {

// "Convert Path": a variable's path in its short or its long form.
void StatementConvertPath(ScriptRun& run);
// "Extract Path": a variable's path replaced by one of its parts.
void StatementExtractPath(ScriptRun& run);
// "Check Disk Space": free bytes for the user or the total size of a drive.
void StatementCheckDiskSpace(ScriptRun& run);
// "Does File/Folder Exist": "TRUE" or "FALSE" for a file or a folder.
void StatementDoesFileFolderExist(ScriptRun& run);

}  // namespace qex
