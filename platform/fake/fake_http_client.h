#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/http_client.h"

namespace platform {

// A web server in memory. Each URL serves one file; the server honours ranges and If-Range as
// HTTP/1.1 servers do, and a test can make it cut the connection or answer with a status.
class FakeHttpClient : public HttpClient {
 public:
  struct Resource {
    std::string body;
    std::string etag;
    std::string last_modified;
    // A status other than 200 is answered to every request, with an empty body.
    uint32_t status = 200;
    bool accept_ranges = true;
    bool send_length = true;
    // Bytes the announced length claims beyond the body (a server that ends early as if done).
    size_t extra_length = 0;
    // The next GETs send at most this many bytes of their body and then cut the connection;
    // each cut uses up one entry.
    std::vector<size_t> cuts;
  };

  HttpResponse Send(const HttpSettings& settings, const HttpRequest& request,
                    const HttpBodyReceiver& receiver) override {
    sent.push_back(request);
    used_settings.push_back(settings);
    HttpResponse response;
    auto found = resources.find(request.url);
    if (found == resources.end()) {
      if (unreachable) {
        response.error = "The server name or address could not be resolved";
        return response;
      }
      response.answered = true;
      response.status = 404;
      response.complete = true;
      return response;
    }
    Resource& resource = found->second;
    response.answered = true;
    response.status = resource.status;
    if (resource.status != 200) {
      response.complete = true;
      return response;
    }
    if (!resource.etag.empty()) response.header_lines.push_back("ETag: " + resource.etag);
    if (!resource.last_modified.empty()) {
      response.header_lines.push_back("Last-Modified: " + resource.last_modified);
    }
    size_t start = 0;
    const bool validator_holds = request.if_range.empty() || request.if_range == resource.etag ||
                                 request.if_range == resource.last_modified;
    if (request.range_start && resource.accept_ranges && validator_holds) {
      start = std::min<size_t>(*request.range_start, resource.body.size());
      response.status = 206;
      response.header_lines.push_back("Content-Range: bytes " + std::to_string(start) + "-" +
                                      std::to_string(resource.body.size() - 1) + "/" +
                                      std::to_string(resource.body.size()));
    }
    if (resource.send_length) {
      response.header_lines.push_back(
          "Content-Length: " +
          std::to_string(resource.body.size() - start + resource.extra_length));
    }
    if (request.method != "GET") {
      response.complete = true;
      return response;
    }
    if (fail_gets_with != 0) {
      response.status = fail_gets_with;
      response.header_lines.clear();
      response.complete = receiver(response, "<html>Service Unavailable</html>");
      return response;
    }
    std::string body = resource.body.substr(start);
    bool cut = false;
    if (!resource.cuts.empty()) {
      cut = resource.cuts.front() < body.size();
      body.resize(std::min(body.size(), resource.cuts.front()));
      resource.cuts.erase(resource.cuts.begin());
    }
    for (size_t at = 0; at < body.size(); at += block_size) {
      if (!receiver(response, std::string_view(body).substr(at, block_size))) return response;
    }
    response.complete = !cut;
    if (cut) response.error = "The connection with the server was reset";
    return response;
  }

  std::map<std::string, Resource> resources;
  // An unknown URL cannot be reached at all (no response) rather than answering 404.
  bool unreachable = false;
  // GETs answer this status with an error page (HEADs still answer 200); 0: off.
  uint32_t fail_gets_with = 0;
  size_t block_size = 1000;
  std::vector<HttpRequest> sent;
  std::vector<HttpSettings> used_settings;
};

}  // namespace platform
