#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/fake/fake_file_system.h"
#include "platform/url_monikers.h"

namespace platform {

// URL monikers over an in-memory web: a download reports the binding statuses a real one does
// (the cache file name with status 14, data with statuses 4 to 6) and writes the file into the
// fake file system. A resource can deliver only part of its bytes and still report success, as
// some systems do when the connection is cut.
class FakeUrlMonikers : public UrlMonikers {
 public:
  struct Resource {
    std::string body;
    // Bytes written before the connection is cut (the call still succeeds); npos: all of them.
    size_t delivered = std::string::npos;
    // The server's status: the body is its page, and the download succeeds whatever it is, as
    // some systems report it.
    uint32_t http_status = 200;
  };
  struct Call {
    std::string url;
    bool to_cache = false;
    std::string file_path;
    std::string user_name;
    std::string password;
  };

  explicit FakeUrlMonikers(FakeFileSystem& files) : files_(files) {}

  MonikerDownload Download(const std::string& url, bool to_cache, const std::string& file_path,
                           const std::string& user_name, const std::string& password,
                           const BindingCallback& progress) override {
    MonikerDownload outcome;
    if (!available) return outcome;
    outcome.available = true;
    calls.push_back({url, to_cache, file_path, user_name, password});
    auto found = resources.find(url);
    if (found == resources.end()) {
      outcome.result = kResourceNotFound;
      outcome.result_text = "The resource could not be found.";
      return outcome;
    }
    const Resource& resource = found->second;
    outcome.http_status = resource.http_status;
    const std::string target =
        to_cache ? cache_folder + std::to_string(++cache_files_) + ".bin" : file_path;
    const uint64_t total = resource.body.size();
    const std::string body = resource.body.substr(0, resource.delivered);
    auto report = [&](uint64_t done, uint32_t status, const std::string& text) {
      return progress(BindingProgress{done, total, status, text});
    };
    bool go = report(0, 1, "example.test") && report(0, 2, "127.0.0.1") && report(0, 11, "") &&
              (!to_cache || report(0, 14, target)) && report(0, 4, url);
    files_.files[target].clear();
    for (size_t at = 0; go && at < body.size(); at += block_size) {
      files_.files[target] += body.substr(at, block_size);
      go = report(std::min<uint64_t>(at + block_size, body.size()), 5, url);
    }
    go = go && report(body.size(), 6, url);
    if (!go) {
      outcome.result = kResultAbort;
      outcome.result_text = "Operation aborted";
      return outcome;
    }
    if (to_cache) outcome.cache_file = target;
    return outcome;
  }

  static constexpr uint32_t kResourceNotFound = 0x800C0005;

  std::map<std::string, Resource> resources;
  // The system has the download functions.
  bool available = true;
  std::string cache_folder = "C:\\CACHE\\";
  size_t block_size = 1000;
  std::vector<Call> calls;

 private:
  FakeFileSystem& files_;
  int cache_files_ = 0;
};

}  // namespace platform
