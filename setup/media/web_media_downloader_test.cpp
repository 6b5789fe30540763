#include "setup/media/web_media_downloader.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/fake/fake_platform.h"

namespace qex {
namespace {

constexpr char kUrl[] = "http://media.test/tools.7zip";
constexpr char kTarget[] = "C:\\Cache\\tools.7zip";

// The run frees the download form, or makes the next one, while a download it gave up on still
// runs on the form: the window goes at once, the download ends on the form it started with and
// its later wake-ups reach no window.
TEST(WebMediaDownloaderTest, AFormReplacedUnderARunningDownloadLosesOnlyItsWindow) {
  for (const bool next_form : {false, true}) {
    SCOPED_TRACE(next_form ? "the next form made" : "the form freed");
    platform::FakePlatform fake;
    RunContext ctx(fake.Seams());
    ctx.Download.UseUrlMoniker = false;
    fake.file_system.folders.insert("C:\\Cache");
    fake.http_client.resources[kUrl].body = std::string(300000, 'm');
    WebMediaDownloader downloader(ctx);
    downloader.CreateForm();
    ASSERT_EQ(fake.hidden_windows.alive, 1);
    const platform::WindowHandle first_window = 0x5000;

    int reports = 0;
    const MediaDownloadProgress progress = [&](int, const std::string&) {
      if (++reports == 2) {
        if (next_form) {
          downloader.CreateForm();
        } else {
          downloader.FreeForm();
        }
      }
      return true;
    };
    EXPECT_TRUE(downloader.Download(kUrl, kTarget, {}, false, progress, {}));
    EXPECT_GT(reports, 2);
    EXPECT_EQ(fake.file_system.files[kTarget].size(), 300000u);
    EXPECT_EQ(fake.hidden_windows.alive, next_form ? 1 : 0);
    EXPECT_EQ(fake.hidden_windows.null_messages, std::vector<platform::WindowHandle>{first_window});
  }
}

TEST(WebMediaDownloaderTest, ADownloadNeedsAForm) {
  platform::FakePlatform fake;
  RunContext ctx(fake.Seams());
  WebMediaDownloader downloader(ctx);
  downloader.CreateForm();
  downloader.FreeForm();
  EXPECT_EQ(fake.hidden_windows.alive, 0);
  EXPECT_THROW(downloader.Download(kUrl, kTarget, {}, false, nullptr, {}), Exception);
}

}  // namespace
}  // namespace qex
