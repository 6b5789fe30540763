#pragma once

#include <string>

#include "setup/download/download_session.h"

namespace qex {

enum class MonikerOutcome {
  kDone,
  kFailed,
  // The system lacks the URL-moniker download functions: nothing was tried.
  kUnavailable,
};

// Downloads `url` through the system's URL monikers into the internet cache and copies the
// cache's file to `target`. Unless `resume`, the cache's copy of an earlier download is deleted
// first, so that the cache cannot answer for the server. While it runs, the user-wide receive
// time-out of the system's internet settings is the run's download time-out. Raises Exception
// when the system runs out of memory; what a progress handler raises passes through.
MonikerOutcome MonikerDownload(DownloadSession& session, const std::string& url,
                               const std::string& target, bool resume);

}  // namespace qex
