#include "platform/win32/win32_http_client.h"

namespace platform {

HttpResponse Win32HttpClient::Send(const HttpSettings& settings, const HttpRequest& request,
                                   const HttpBodyReceiver& receiver) {
  HttpResponse response;
  response.error = "The HTTP client is not built yet";
  return response;
}

}  // namespace platform
