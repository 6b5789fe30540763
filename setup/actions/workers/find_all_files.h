#pragma once

#include <string>
#include <vector>

#include "platform/file_system.h"
#include "setup/actions/workers/worker_runtime.h"
#include "setup/context/run_context.h"
#include "setup/run/program_workers.h"

namespace qex {

// The files of the pattern's folder that match its mask, after those of its subfolders when
// `Recurse` (deepest first); with `IncludeFolders` each subfolder's path follows its contents,
// whatever the mask. A folder that cannot be read adds nothing; junctions and symbolic links to
// folders are listed as folders but not searched.
std::vector<std::string> ListFilesAndFolders(platform::FileSystem& file_system,
                                             const FindAllFilesParams& params);

// The same listing inside a worker: each folder moves the progress bar on (a heartbeat for the
// watchdog), each file found is reported as the progress text, and a cancel request ends the
// search with what was found so far. `heartbeat` is the bar's counter (0 to 100).
std::vector<std::string> FindAllFiles(platform::FileSystem& file_system, WorkerControl& control,
                                      const FindAllFilesParams& params, int& heartbeat);

// The file-search worker (TFindAllFilesThread), with redirection off; its result is the list of
// paths (std::vector<std::string>).
WorkerJob FindAllFilesThreadJob(platform::FileSystem& fs, FindAllFilesParams params);

}  // namespace qex
