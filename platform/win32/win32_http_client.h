#pragma once

#include "platform/http_client.h"
#include "platform/win32/lazy_library.h"

namespace platform {

// HTTP through the system's WinINet, so that requests use the system's proxy and TLS support.
// WinINet is bound from the system folder at the first request: the program imports nothing
// from wininet.dll, so a library of that name beside the program never loads.
class Win32HttpClient : public HttpClient {
 public:
  HttpResponse Send(const HttpSettings& settings, const HttpRequest& request,
                    const HttpBodyReceiver& receiver) override;

 private:
  LazyLibrary wininet_{"wininet.dll"};
};

}  // namespace platform
