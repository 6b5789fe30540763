/*
 * Owns the current download form and runs downloads on it. The lock covers just the exchange or
 * copy of the shared pointer, not the download itself, and CreateForm must come before Download,
 * which otherwise throws.
 */
#include "setup/media/web_media_downloader.h"

#include <utility>

#include "setup/text/exceptions.h"

namespace qex {

void WebMediaDownloader::CreateForm() { ReplaceForm(CreateWebForm(ctx_)); }

void WebMediaDownloader::FreeForm() { ReplaceForm(nullptr); }

void WebMediaDownloader::ReplaceForm(std::shared_ptr<TqexWebForm> form) {
  std::shared_ptr<TqexWebForm> previous;
  {
    std::lock_guard lock(form_guard_);
    previous = std::exchange(form_, std::move(form));
  }
  // Done after the lock is released, so a Download fetching the form need not wait for the window
  // to go.
  if (previous != nullptr) previous->DestroyWindow();
}

bool WebMediaDownloader::Download(const std::string& url, const std::string& target,
                                  const ProxySettings& proxy, bool resume,
                                  const MediaDownloadProgress& progress, const WriteGate& write) {
  std::shared_ptr<TqexWebForm> form;
  {
    std::lock_guard lock(form_guard_);
    form = form_;
  }
  if (!form) throw Exception("The download form is missing");
  return WebDownload(
      *form, url, target, proxy.Server, proxy.Port, proxy.User, proxy.Password, resume,
      [&progress](int32_t percent, const std::string& text) { return progress(percent, text); },
      write);
}

}  // namespace qex
