#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// One progress report of a URL-moniker binding: bytes so far, the total the server announced
// (0 when unknown), the binding-status code and the status text the system gives with it.
struct BindingProgress {
  uint64_t progress = 0;
  uint64_t progress_max = 0;
  uint32_t status_code = 0;
  std::string status_text;
};

// Answers a progress report: false aborts the binding. What it throws aborts the binding too and
// is thrown again by Download once the system call has returned.
using BindingCallback = std::function<bool(const BindingProgress&)>;

// How a URL-moniker download ended.
struct MonikerDownload {
  // urlmon.dll with both download functions (and wininet.dll with InternetSetOptionA when
  // credentials were given) could be loaded; nothing was called otherwise.
  bool available = false;
  // The call's HRESULT (0 is success).
  uint32_t result = 0;
  // The system's message text for `result`.
  std::string result_text;
  // The internet-cache copy the download made (cache downloads only).
  std::string cache_file;
  // The HTTP status of the server's last response; 0 when none was seen. Some systems report
  // success for an error page.
  uint32_t http_status = 0;
};

inline constexpr uint32_t kResultOutOfMemory = 0x8007000E;
inline constexpr uint32_t kResultAbort = 0x80004004;

// Downloads through the system's URL monikers.
class UrlMonikers {
 public:
  virtual ~UrlMonikers() = default;

  // Downloads `url` into the internet cache (`to_cache`) or into `file_path`. The system's
  // libraries are loaded for this call and freed after it; COM is initialized for the calling
  // thread and critical-error boxes are off during the call. A non-empty `user_name` (with
  // `password`) is set as the process-wide internet user name and password for the call and
  // cleared afterwards.
  virtual MonikerDownload Download(const std::string& url, bool to_cache,
                                   const std::string& file_path, const std::string& user_name,
                                   const std::string& password,
                                   const BindingCallback& progress) = 0;
};

}  // namespace platform
