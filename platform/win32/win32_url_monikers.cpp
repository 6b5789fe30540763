#include "platform/win32/win32_url_monikers.h"

namespace platform {

MonikerDownload Win32UrlMonikers::Download(const std::string& url, bool to_cache,
                                           const std::string& file_path,
                                           const std::string& user_name,
                                           const std::string& password,
                                           const BindingCallback& progress) {
  return MonikerDownload{};
}

}  // namespace platform
