#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The settings of the HTTP client. An empty proxy host uses the system's proxy configuration.
struct HttpSettings {
  std::string user_agent = "Mozilla/3.0 (compatible)";
  std::string accept = "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*";
  std::string version = "1.0";
  bool follow_redirections = true;
  std::string proxy_host;
  std::string proxy_port = "80";
  std::string proxy_user;
  std::string proxy_password;
  // Time-out of each wait for data and of the connection, in milliseconds; 0 keeps the
  // system's.
  uint32_t receive_timeout_ms = 0;
};

// One request: "HEAD" or "GET". A range asks for the bytes from `range_start` on; `if_range`
// (an entity tag or a date) asks the server to send the whole file instead when its file is no
// longer the one the validator names.
struct HttpRequest {
  std::string method;
  std::string url;
  std::optional<uint64_t> range_start;
  std::string if_range;
};

// What came back.
struct HttpResponse {
  // A response arrived; otherwise `error` says why not (the status is then 0).
  bool answered = false;
  uint32_t status = 0;
  // The response's header lines ("Name: value"), without the status line.
  std::vector<std::string> header_lines;
  // The body was read to its end; false when the connection was cut, a read timed out or the
  // receiver stopped it.
  bool complete = false;
  std::string error;
};

// Takes one block of the body, with the response's status and header lines (`complete` is not
// known yet); false stops the request.
using HttpBodyReceiver = std::function<bool(const HttpResponse& head, std::string_view block)>;

// An HTTP client that works synchronously in the calling thread.
class HttpClient {
 public:
  virtual ~HttpClient() = default;

  virtual HttpResponse Send(const HttpSettings& settings, const HttpRequest& request,
                            const HttpBodyReceiver& receiver) = 0;
};

}  // namespace platform
