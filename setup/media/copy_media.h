#pragma once

#include <string>

#include "platform/window_handle.h"
#include "setup/actions/workers/worker_runtime.h"
#include "setup/context/run_context.h"

namespace qex {

// What the offline media copier is given; read on the main thread before it starts.
struct CopyMediaParams {
  // The setup's own source folder and the data folder the media go to.
  std::string SourceFolder;
  std::string TargetFolder;
  // New files get NTFS compression.
  bool Compress = false;
  // COPYWEBLOCK, and the setup package (SFXPATH + SFXFILE) that is kept there when it is set.
  std::string CopyWebLock;
  std::string SetupPackage;
  // The dialog on screen: a null message tells it of each file placed.
  platform::WindowHandle DialogWindow = 0;
};

// The offline media copier (TCopyMedia): copies the files below "offline\" and "mergemod\" of
// the source folder (or of its parent when it has neither) into the target folder, "offline\"
// files into its "offline\" subfolder, reporting each file's name and percentage. The source is
// never moved: the setup's media stay where they are for the next run. Its result is a bool.
WorkerJob CopyMediaJob(RunContext& ctx, CopyMediaParams params);

}  // namespace qex
