#pragma once

#include "setup/context/run_context.h"
#include "setup/media/retry_forms.h"

namespace qex {

// The retry questions as small dialog-bordered white forms built in memory, centred on the
// dialog on screen (their owner), with the message table's texts.
class Win32RetryForms : public MediaRetryForms {
 public:
  explicit Win32RetryForms(RunContext& ctx) : ctx_(ctx) {}

  std::optional<bool> AskRetryDownload() override;
  bool AskRetryDownloadWithProxy(ProxySettings& proxy) override;
  ExtractRetry AskRetryExtraction() override;

 private:
  RunContext& ctx_;
};

}  // namespace qex
