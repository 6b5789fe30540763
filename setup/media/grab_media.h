#pragma once

#include <functional>
#include <string>
#include <vector>

#include "setup/actions/workers/worker_runtime.h"
#include "setup/context/run_context.h"
#include "setup/context/write_gate.h"

namespace qex {

// The proxy a download goes through.
struct ProxySettings {
  std::string Server;
  std::string Port;
  std::string User;
  std::string Password;
};

// A download's progress: percentage and text; false stops the download.
using MediaDownloadProgress = std::function<bool(int percent, const std::string& text)>;

// The web download as the media acquisition uses it.
class MediaDownloader {
 public:
  virtual ~MediaDownloader() = default;
  // Downloads go through the system's URL monikers (else through the resumable HTTP client).
  virtual bool UsesUrlMoniker() = 0;
  // The hidden download form, made and freed on the main thread around the downloads.
  virtual void CreateForm() = 0;
  virtual void FreeForm() = 0;
  // Fetches `url` into `target`, each write (a block of the file, the file renamed, a log line)
  // made through `write`; true when the whole file arrived.
  virtual bool Download(const std::string& url, const std::string& target,
                        const ProxySettings& proxy, bool resume,
                        const MediaDownloadProgress& progress, const WriteGate& write) = 0;
};

// What the web media downloader is given; read on the main thread before it starts.
struct GrabMediaParams {
  std::vector<std::string> Sources;
  std::string Target;
  ProxySettings Proxy;
  bool Resume = true;
  // "Downloading Web Media: <block>".
  std::string Caption;
};

// The web media downloader (TGrabMedia): tries each source address in turn until one
// download succeeds, with the download form made on the main thread around them. Its result is
// a bool.
WorkerJob GrabMediaJob(platform::FileSystem& fs, GrabMediaParams params,
                       MediaDownloader& downloader);

}  // namespace qex
