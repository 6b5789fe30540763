#pragma once

#include <memory>
#include <mutex>

#include "setup/context/run_context.h"
#include "setup/download/web_download.h"
#include "setup/media/grab_media.h"

namespace qex {

// The web download of the setup program behind the media acquisition: the hidden download form
// and WebDownload.
class WebMediaDownloader : public MediaDownloader {
 public:
  explicit WebMediaDownloader(RunContext& ctx) : ctx_(ctx) {}

  bool UsesUrlMoniker() override { return ctx_.Download.UseUrlMoniker.load(); }
  void CreateForm() override;
  void FreeForm() override;
  bool Download(const std::string& url, const std::string& target, const ProxySettings& proxy,
                bool resume, const MediaDownloadProgress& progress,
                const WriteGate& write) override;

 private:
  // Puts `form` in the place of the current form, whose window is destroyed.
  void ReplaceForm(std::shared_ptr<TqexWebForm> form);

  RunContext& ctx_;
  // A download keeps the form it started with: a download the run gave up on may still run on it
  // when the run frees the form or makes the next one, which destroys only the window (on the
  // thread that made it, as a window must be).
  std::mutex form_guard_;
  std::shared_ptr<TqexWebForm> form_;
};

}  // namespace qex
