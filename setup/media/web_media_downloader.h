#pragma once

#include <memory>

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
  void CreateForm() override { form_ = CreateWebForm(ctx_); }
  void FreeForm() override { FreeWebForm(form_); }
  bool Download(const std::string& url, const std::string& target, const ProxySettings& proxy,
                bool resume, const MediaDownloadProgress& progress,
                const WriteGate& write) override;

 private:
  RunContext& ctx_;
  std::unique_ptr<TqexWebForm> form_;
};

}  // namespace qex
