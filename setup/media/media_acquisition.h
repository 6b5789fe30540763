#pragma once

#include <string>
#include <vector>

#include "setup/actions/workers/worker_runtime.h"
#include "setup/context/run_context.h"
#include "setup/media/extract_media.h"
#include "setup/media/grab_media.h"
#include "setup/media/retry_forms.h"

namespace qex {

// The media one statement needs: its media folder ("OFFLINE\" or a web media block's folder) and,
// for web media, the block's download addresses, archive and password. The proxy values and the
// resume choice are the run's (RunContext::Media).
struct MediaRequest {
  std::string MediaFolder;
  std::vector<std::string> Sources;
  std::string MediaFile;
  std::string ArchivePassword;
};

// The request for a statement's media folder from the current web media block.
MediaRequest CurrentMediaRequest(const MediaState& media, const std::string& media_folder);

// Limits that keep a failing acquisition from going on for ever, whoever answers the questions
// (their forms answer by themselves after a minute).
inline constexpr int kMaxDownloadQuestions = 5;
inline constexpr int kMaxExtractQuestions = 5;
inline constexpr int kMaxFreshDownloads = 3;
// An archive the library cannot open is extracted this often before the question.
inline constexpr int kCannotOpenAttempts = 10;

// Makes a statement's media present in the setup's data folder (the installer cache in cache
// mode 2), each media folder once: a marker file named by the package code records a complete
// folder. Offline media are copied from the setup's source folder; web media are taken from a
// copy of the archive beside the setup or downloaded, then extracted. Failures raise an
// exception with the message-table text.
class MediaAcquisition {
 public:
  MediaAcquisition(RunContext& ctx, WorkerRuntime& workers, MediaDownloader& downloader,
                   MediaRetryForms& forms, MediaExtractor extractor)
      : ctx_(ctx),
        workers_(workers),
        downloader_(downloader),
        forms_(forms),
        extractor_(std::move(extractor)) {}

  // In cache mode 2 the data folder becomes the installer cache of the current ALLUSERS, the
  // cache moving there from where it was before; then AcquireMedia. The run counts as busy
  // throughout.
  int PrepareInstallerCache(const MediaRequest& request);
  // 1 when the media are present.
  int AcquireMedia(const MediaRequest& request);

 private:
  int Prepare(const MediaRequest& request);
  void MoveCache(const std::string& from, const std::string& to, bool compress);
  void CopyOffline(const std::string& data, const std::string& media_folder, bool compress);
  int AcquireWebMedia(const MediaRequest& request, const std::string& data, bool compress);
  void Download(const MediaRequest& request, const std::string& caption_name);
  [[noreturn]] void Fail(Msg message);

  RunContext& ctx_;
  WorkerRuntime& workers_;
  MediaDownloader& downloader_;
  MediaRetryForms& forms_;
  MediaExtractor extractor_;
  // Fresh downloads the extraction question asked for in this acquisition.
  int fresh_downloads_ = 0;
};

}  // namespace qex
