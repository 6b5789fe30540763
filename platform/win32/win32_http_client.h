#pragma once

#include "platform/http_client.h"

namespace platform {

// HTTP through the system's WinINet, so that requests use the system's proxy and TLS support.
class Win32HttpClient : public HttpClient {
 public:
  HttpResponse Send(const HttpSettings& settings, const HttpRequest& request,
                    const HttpBodyReceiver& receiver) override;
};

}  // namespace platform
