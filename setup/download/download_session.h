#pragma once

#include <cstdint>
#include <string>

#include "setup/download/web_download.h"

namespace qex {

// The state of one WebDownload call, shared by its progress handlers.
struct DownloadSession {
  TqexWebForm& form;
  const WebProgressCallback& callback;
  // Bytes of the whole file as the server announced them (0: unknown), and bytes of it present
  // so far.
  int64_t TotalSize = 0;
  int64_t ExistingSize = 0;

  // Hands the progress to the caller; when the caller goes on, the wake window gets a null
  // message. False when the caller asked to stop.
  bool Report(int32_t percent, const std::string& text) {
    if (!callback(percent, text)) return false;
    form.ctx().seams.hidden_windows->PostNullMessage(form.WakeWindow());
    return true;
  }
};

}  // namespace qex
