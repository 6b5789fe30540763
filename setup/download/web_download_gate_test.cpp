#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "setup/download/testing/download_fixture.h"

namespace qex {
namespace {

constexpr char kUrl[] = "http://example.test/media.7z";

using WebDownloadGateTest = DownloadFixture;

// The worker making the download is given up while it runs (its writes go through the gate,
// which drops them from then on): the download writes nothing more, not the next block, not
// the target's name, not the run's cache-file name, not a line of the debug log, and fails.
TEST_F(WebDownloadGateTest, NothingIsWrittenOnceTheGateDrops) {
  struct Case {
    const char* name;
    bool url_monikers;
    size_t body_size;
    // The gate drops every write after this report.
    size_t given_up_after;
    // What the partial file holds afterwards (nullopt: there is none).
    std::optional<size_t> partial_size;
    // The run learnt the name of the cache's file (reported before it gave up).
    bool cache_file_known;
  };
  const Case cases[] = {
      {"HTTP, after the first block", false, 10000, 1, 1000, false},
      {"HTTP, after the last block: the target is not named", false, 10000, 10, 10000, false},
      {"URL monikers, before the cache file is known", true, 3000, 1, std::nullopt, false},
      {"URL monikers, after the binding: the cache's file is not taken", true, 3000, 9,
       std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake.file_system.files.clear();
    reports.clear();
    ctx.Download.UseUrlMoniker = c.url_monikers;
    ctx.Download.DownloadCacheFileName.clear();
    const std::string body = Body(c.body_size);
    fake.http_client.resources[kUrl].body = body;
    fake.http_client.resources[kUrl].etag = "\"v1\"";
    fake.url_monikers.resources[kUrl].body = body;
    bool given_up = false;
    int dropped = 0;
    const WriteGate gate = [&](const std::function<void()>& write) {
      if (given_up) {
        ++dropped;
        return false;
      }
      write();
      return true;
    };
    // The worker's callback: once given up it answers "stop".
    const auto progress = [&](int32_t percent, const std::string& text) {
      if (given_up) return false;
      reports.push_back({percent, text});
      given_up = reports.size() == c.given_up_after;
      return true;
    };
    EXPECT_FALSE(WebDownload(*form, kUrl, kTarget, "", "", "", "", false, progress, gate));
    EXPECT_GT(dropped, 0);
    EXPECT_FALSE(Exists(kTarget));
    if (c.partial_size) {
      EXPECT_EQ(fake.file_system.files[kPartial], body.substr(0, *c.partial_size));
    } else {
      EXPECT_FALSE(Exists(kPartial));
    }
    EXPECT_EQ(!ctx.Download.DownloadCacheFileName.empty(), c.cache_file_known);
    EXPECT_EQ(Log().find("Web download"), std::string::npos) << Log();
  }
}

}  // namespace
}  // namespace qex
