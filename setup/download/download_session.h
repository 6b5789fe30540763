#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "setup/context/write_gate.h"
#include "setup/debug_log/debug_log.h"
#include "setup/download/web_download.h"

namespace qex {

// The state of one WebDownload call, shared by its progress handlers.
struct DownloadSession {
  TqexWebForm& form;
  const WebProgressCallback& callback;
  // Every write of the download (the files, the run's state, the debug log) goes through it.
  const WriteGate& write;
  // Bytes of the whole file as the server announced them (0: unknown), and bytes of it present
  // so far.
  int64_t TotalSize = 0;
  int64_t ExistingSize = 0;

  // Makes `step` through the write gate; false when it was dropped.
  bool Write(const std::function<void()>& step) const { return WriteThrough(write, step); }
  // A debug-log line, through the write gate.
  void Log(const std::string& line) const {
    Write([&] { form.ctx().Log.Write(line); });
  }

  // Hands the progress to the caller; when the caller goes on, the wake window gets a null
  // message. False when the caller asked to stop.
  bool Report(int32_t percent, const std::string& text) {
    if (!callback(percent, text)) return false;
    form.ctx().seams.hidden_windows->PostNullMessage(form.WakeWindow());
    return true;
  }
};

}  // namespace qex
