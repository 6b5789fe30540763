#pragma once

#include "setup/run/script_run.h"

namespace qex {

// "Read from Text File": the next line of a text file (or all lines left), the file kept open
// between statements.
void StatementReadFromTextFile(ScriptRun& run);
// "Write to Text File": a text inserted as first or appended as last line of a text file.
void StatementWriteToTextFile(ScriptRun& run);
// "Get INI File Settings": a value of an INI file.
void StatementGetIniFileSettings(ScriptRun& run);

}  // namespace qex
