#pragma once

#include <string>

#include "setup/context/run_context.h"
#include "setup/run/script_host.h"

namespace qex {

// Where a plug-in statement's library lies, worked out before the call.
struct PlugInLibrary {
  // The library's path; empty when the statement named a path that would leave the media (the
  // call is then skipped as for a missing library).
  std::string Path;
  // Fetching the media failed under ABORTONERROR: the native changes were rolled back and the
  // run must end.
  bool EndRun = false;
};

// The library of a plug-in statement whose media folder is `media_folder` (empty for none) and
// whose design-time library is `library` (parameter 2):
// - without a media folder: the file name of `library` in the support folder;
// - with one: media root + media folder + `library`, which must stay inside the media (no drive,
//   share, absolute path or ".."; refused with a debug-log line otherwise). In cache mode 2 the
//   media are fetched into the installer cache first (unless ABORTEDONERROR). In cache mode 3 a
//   library missing there is looked for below the installed product's folder (or the /p= folder),
//   unless the source root holds the media marker (RunContext::MediaMarker), and then in a folder
//   the user picks, until the library is found; a refusal (silent runs refuse) under ABORTONERROR
//   raises "Original setup sources required ...", otherwise the missing library is returned.
// A root that changes becomes the source root and the media root of the run.
PlugInLibrary LocatePlugInLibrary(RunContext& ctx, ScriptHost& host,
                                  const std::string& media_folder, const std::string& library);

}  // namespace qex
