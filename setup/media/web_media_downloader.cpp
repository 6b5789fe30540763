#include "setup/media/web_media_downloader.h"

#include "setup/text/exceptions.h"

namespace qex {

bool WebMediaDownloader::Download(const std::string& url, const std::string& target,
                                  const ProxySettings& proxy, bool resume,
                                  const MediaDownloadProgress& progress, const WriteGate& write) {
  if (!form_) throw Exception("The download form is missing");
  return WebDownload(
      *form_, url, target, proxy.Server, proxy.Port, proxy.User, proxy.Password, resume,
      [&progress](int32_t percent, const std::string& text) { return progress(percent, text); },
      write);
}

}  // namespace qex
