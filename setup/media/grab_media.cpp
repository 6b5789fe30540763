#include "setup/media/grab_media.h"

#include "setup/debug_log/debug_log.h"
#include "setup/download/url_credentials.h"
#include "setup/system/file_utilities.h"
#include "setup/text/path_texts.h"

namespace qex {

WorkerJob GrabMediaJob(platform::FileSystem& fs, GrabMediaParams params,
                       MediaDownloader& downloader) {
  WorkerJob job;
  job.kind = WorkerKind::kGrabMedia;
  job.handle_cancel = false;
  // The worker frees the form through the main thread; once the run gave up on it, the run
  // frees it itself, or the hidden window would stay until the next download.
  job.given_up = [&downloader] { downloader.FreeForm(); };
  job.body = [&fs, &downloader, params = std::move(params)](WorkerControl& control) {
    if (params.Target.empty()) return std::any(false);
    // Every write into the run (the target's folder and file, the debug log) goes through the
    // control: once the run gave up on this worker, while the next attempt may be downloading
    // into the same file, nothing more is written.
    const std::string download = "the download of " + params.Target;
    const WriteGate write = control.Gate(download);
    if (!write([&] { ForceDirectoriesAnsi(fs, ExtractFilePath(params.Target)); })) {
      return std::any(false);
    }
    control.Synchronize([&downloader] { downloader.CreateForm(); });
    const MediaDownloadProgress progress = [&](int percent, const std::string& text) {
      control.ReportProgress(params.Caption + "\r" + text, percent, 100, 0);
      return !control.Terminated();
    };
    bool done = false;
    for (const std::string& url : params.Sources) {
      if (control.Terminated()) break;
      control.WriteOrDrop(download, [&](RunContext& run) {
        run.Log.Write("Media: downloading " + MaskUrlCredentials(url));
      });
      done = downloader.Download(url, params.Target, params.Proxy, params.Resume, progress, write);
      if (done) break;
    }
    control.Synchronize([&downloader] { downloader.FreeForm(); });
    return std::any(done);
  };
  return job;
}

}  // namespace qex
