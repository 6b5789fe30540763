#pragma once

#include "platform/url_monikers.h"

namespace platform {

// urlmon.dll's download functions, and wininet.dll's InternetSetOptionA for the credentials,
// loaded at each call and freed after it.
class Win32UrlMonikers : public UrlMonikers {
 public:
  MonikerDownload Download(const std::string& url, bool to_cache, const std::string& file_path,
                           const std::string& user_name, const std::string& password,
                           const BindingCallback& progress) override;
};

}  // namespace platform
