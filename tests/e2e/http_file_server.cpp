/*
 * Serves in-memory files over HTTP on the loopback address, honouring a start offset and cutting
 * some first downloads short. The constructor binds a port and starts one thread, which accepts
 * connections and answers them one after another, one request per connection. Serve and Requests
 * run on the caller's thread and share the file table and request log with it under lock_.
 */
#include "tests/e2e/http_file_server.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <stdexcept>

namespace qex::e2e {
namespace {

// The request's head: up to the blank line.
std::string ReadHead(SOCKET client) {
  std::string head;
  char buffer[1024];
  // The blank line may arrive split across reads, so the whole buffer is searched each time; the
  // size check stops a head that never ends.
  while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
    const int got = recv(client, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    head.append(buffer, static_cast<size_t>(got));
  }
  return head;
}

void SendAll(SOCKET client, const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    // send may take only part of the bytes, so the loop continues from the count already sent.
    const int count = send(client, bytes.data() + sent, static_cast<int>(bytes.size() - sent), 0);
    if (count <= 0) return;
    sent += static_cast<size_t>(count);
  }
}

}  // namespace

HttpFileServer::HttpFileServer() {
  WSADATA data;
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0) throw std::runtime_error("WSAStartup failed");
  SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port; getsockname below reads back which one.
  address.sin_port = 0;
  if (listener == INVALID_SOCKET ||
      bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener, 16) != 0) {
    throw std::runtime_error("the test HTTP server cannot listen");
  }
  int length = sizeof address;
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  listener_ = static_cast<uintptr_t>(listener);
  thread_ = std::thread([this] { Listen(); });
}

HttpFileServer::~HttpFileServer() {
  // Set before the socket closes, so that when the failed accept wakes Listen, its loop condition
  // ends the thread and join can return.
  stopping_ = true;
  closesocket(static_cast<SOCKET>(listener_));
  thread_.join();
  WSACleanup();
}

void HttpFileServer::Serve(const std::string& path, const std::string& bytes) {
  std::lock_guard guard(lock_);
  files_[path] = bytes;
}

std::vector<std::string> HttpFileServer::Requests() {
  std::lock_guard guard(lock_);
  return requests_;
}

void HttpFileServer::Listen() {
  while (!stopping_) {
    const SOCKET client = accept(static_cast<SOCKET>(listener_), nullptr, nullptr);
    if (client == INVALID_SOCKET) continue;
    Answer(static_cast<uintptr_t>(client));
    shutdown(client, SD_SEND);
    closesocket(client);
  }
}

void HttpFileServer::Answer(uintptr_t socket_value) {
  const SOCKET client = static_cast<SOCKET>(socket_value);
  const std::string head = ReadHead(client);
  const size_t line_end = head.find("\r\n");
  const std::string line = head.substr(0, line_end);
  const size_t first = line.find(' ');
  const size_t second = line.find(' ', first + 1);
  if (first == std::string::npos || second == std::string::npos) return;
  const std::string method = line.substr(0, first);
  const std::string target = line.substr(first + 1, second - first - 1);
  // The query is dropped for the file lookup only; the log and the GET count keep the full target.
  const std::string path = target.substr(0, target.find('?'));
  std::string body;
  bool found = false;
  int earlier_gets = 0;
  {
    std::lock_guard guard(lock_);
    requests_.push_back(method + " " + target);
    const auto file = files_.find(path);
    found = file != files_.end();
    if (found) body = file->second;
    // Post-increment yields the number of GETs before this one, so the first sees 0. A GET that
    // ends in 404 counts too.
    if (method == "GET") earlier_gets = gets_[target]++;
  }
  if (!found) {
    SendAll(client, "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n");
    return;
  }
  size_t start = 0;
  const size_t range = head.find("\r\nRange: bytes=");
  // 15 is the length of the searched text, and stoul stops at the dash: "bytes=500-" gives 500.
  if (range != std::string::npos) start = std::stoul(head.substr(range + 15));
  if (start > body.size()) start = body.size();
  std::string answer = start > 0
                           ? "HTTP/1.0 206 Partial Content\r\nContent-Range: bytes " +
                                 std::to_string(start) + "-" + std::to_string(body.size() - 1) +
                                 "/" + std::to_string(body.size()) + "\r\n"
                           : "HTTP/1.0 200 OK\r\n";
  answer += "Content-Type: application/octet-stream\r\nContent-Length: " +
            std::to_string(body.size() - start) +
            "\r\nETag: \"v1\"\r\nAccept-Ranges: bytes\r\nCache-Control: no-store\r\n\r\n";
  SendAll(client, answer);
  if (method != "GET") return;
  // The headers already promised the full length. For 1000 bytes, the first GET of a "drop" target
  // sends 500 and closes; a repeat with "bytes=500-" gets the remaining 500.
  const bool drop = target.find("drop") != std::string::npos && earlier_gets == 0;
  const size_t length = drop ? (body.size() - start) / 2 : body.size() - start;
  SendAll(client, body.substr(start, length));
}

}  // namespace qex::e2e
