#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qex::e2e {

// An HTTP/1.0 server on 127.0.0.1 (a free port) in a thread of the test, serving files given by
// path. A path whose query holds "drop" is cut half way through its first GET (the headers
// announce the whole file); a "Range: bytes=N-" request is answered from byte N. Every request
// line is recorded.
class HttpFileServer {
 public:
  HttpFileServer();
  ~HttpFileServer();
  HttpFileServer(const HttpFileServer&) = delete;
  HttpFileServer& operator=(const HttpFileServer&) = delete;

  void Serve(const std::string& path, const std::string& bytes);
  uint16_t port() const { return port_; }
  // "GET /a.7zip", "HEAD /a.7zip", ... in the order they came.
  std::vector<std::string> Requests();

 private:
  void Listen();
  void Answer(uintptr_t client);

  uintptr_t listener_ = ~uintptr_t{0};
  uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  std::mutex lock_;
  std::map<std::string, std::string> files_;
  std::map<std::string, int> gets_;
  std::vector<std::string> requests_;
  std::thread thread_;
};

}  // namespace qex::e2e
