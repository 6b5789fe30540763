#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "setup/debug_log/debug_log.h"
#include "setup/download/web_download.h"

namespace qex {

// A run with a download form over the fakes, a debug log, and the progress the caller saw.
class DownloadFixture : public ::testing::Test {
 protected:
  static constexpr char kLog[] = "C:\\logs\\setup.log";
  static constexpr char kTarget[] = "C:\\data\\media.7z";
  static constexpr char kPartial[] = "C:\\data\\media.7z.part";
  static constexpr char kValidator[] = "C:\\data\\media.7z.part-validator";

  struct Report {
    int32_t percent;
    std::string text;
  };

  DownloadFixture() {
    ctx.Log.SetPath(kLog);
    fake.file_system.folders.insert("C:\\data");
    form = CreateWebForm(ctx);
  }

  bool Download(const std::string& url, bool resume, const std::string& proxy_password = "") {
    return WebDownload(*form, url, kTarget, "proxy.test", "3128", "proxyuser", proxy_password,
                       resume, [this](int32_t percent, const std::string& text) {
                         reports.push_back({percent, text});
                         return stop_after == 0 || reports.size() < stop_after;
                       });
  }

  // The debug log's text (its UTF-16 bytes narrowed).
  std::string Log() {
    std::string text;
    for (char c : fake.file_system.files[kLog]) {
      if (c != '\0') text += c;
    }
    return text;
  }

  bool Exists(const std::string& path) { return fake.file_system.files.contains(path); }

  // Bytes that differ from position to position, so that a misplaced block shows.
  static std::string Body(size_t size, int seed = 0) {
    std::string body(size, '\0');
    for (size_t i = 0; i < size; ++i) body[i] = static_cast<char>((i * 7 + i / 251 + seed) & 0xFF);
    return body;
  }

  platform::FakePlatform fake;
  RunContext ctx{fake.Seams()};
  std::unique_ptr<TqexWebForm> form;
  std::vector<Report> reports;
  // The callback answers "stop" at this report (0: never).
  size_t stop_after = 0;
};

}  // namespace qex
