#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/archive_library.h"
#include "platform/window_handle.h"
#include "setup/actions/workers/worker_runtime.h"
#include "setup/context/run_context.h"

namespace qex {

// Extracts every entry of an archive into a folder with the archive library; false with the
// library's error text on failure.
using MediaExtractor = std::function<bool(
    const std::string& archive, const std::string& password, const std::string& folder,
    const platform::ArchiveProgressCallback& progress, std::string& error_text)>;

// The extractor of the setup program: ExtractArchiveFiles over the archive library.
MediaExtractor ArchiveMediaExtractor(RunContext& ctx);

// What the web media extractor is given; read on the main thread before it starts.
struct ExtractMediaParams {
  std::string Archive;
  std::string Password;
  // The data folder, and the temporary extraction folder (<temp>quib\).
  std::string TargetFolder;
  std::string TempFolder;
  // "Extracting Web Media: <block>".
  std::string Caption;
  // The archive is a copy beside the setup (kept), not a download (deleted once extracted).
  bool LocalCopy = false;
  bool Compress = false;
  // COPYWEBLOCK: where a copy of the archive is kept; empty for none.
  std::string CopyWebLock;
  // The dialog on screen: a null message tells it of each new file and of the end.
  platform::WindowHandle DialogWindow = 0;
  // The media file table (triples: archive name, path in the archive, media folder).
  std::vector<std::string> MediaFiles;
};

// How the extraction ended.
struct ExtractMediaResult {
  bool Success = false;
  // The library could not open the archive (damaged download or wrong password).
  bool CannotOpen = false;
};

// The web media extractor (TExtractMedia): extracts the archive into the temporary folder,
// places the files the media file table lists for it into their media folders and moves the
// rest below the data folder's folder named after the archive. A table row whose path or
// folder would leave its folder is refused (the extraction fails). Its result is an
// ExtractMediaResult.
WorkerJob ExtractMediaJob(RunContext& ctx, ExtractMediaParams params, MediaExtractor extractor);

}  // namespace qex
