#pragma once

#include <optional>

#include "setup/media/grab_media.h"

namespace qex {

// The answer of the extraction question.
enum class ExtractRetry { kCancel, kDownload, kExtract };

// The three questions after a failed download or extraction, each a small form owned by the
// dialog on screen. Each answers by itself after 60 seconds (download again, resuming; download
// a fresh copy), so a run nobody watches never stops at one. Never asked in a silent run.
class MediaRetryForms {
 public:
  virtual ~MediaRetryForms() = default;
  // The URL-moniker download failed: whether to download again (nullopt: Cancel), resuming the
  // broken download or not. Resuming is the choice shown first, also after a fresh copy was
  // asked for, and the one the timer takes.
  virtual std::optional<bool> AskRetryDownload() = 0;
  // The HTTP download failed: whether to download again (No: false), with the proxy settings
  // shown and edited in place.
  virtual bool AskRetryDownloadWithProxy(ProxySettings& proxy) = 0;
  // The extraction failed: cancel, download a fresh copy or extract the same archive again.
  virtual ExtractRetry AskRetryExtraction() = 0;
};

}  // namespace qex
