#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/win32/win32_platform.h"
#include "setup/debug_log/debug_log.h"
#include "setup/download/web_download.h"

namespace qex {
namespace {

// The bytes every path of the test server serves; "changed" paths serve each byte + 1 once they
// changed.
std::string ServedBytes(int shift = 0) {
  std::string body(200000, '\0');
  for (size_t i = 0; i < body.size(); ++i) {
    body[i] = static_cast<char>((i * 7 + i / 251 + shift) & 0xFF);
  }
  return body;
}

// Downloads from the HTTP server that tests/http_server/run_with_server.sh starts on 127.0.0.1,
// through the real WinINet and URL monikers.
class WebDownloadWin32Test : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    const char* port = std::getenv("QEX_TEST_HTTP_PORT");
    if (port == nullptr || *port == '\0') GTEST_SKIP() << "no test HTTP server";
    base_url_ = std::string("http://127.0.0.1:") + port;
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    folder_ = std::string(temp) + "qex_web_download_test\\";
    CreateDirectoryA(folder_.c_str(), nullptr);
    target_ = folder_ + (GetParam() ? "moniker.bin" : "http.bin");
    for (const char* suffix : {"", ".part", ".part-validator"}) {
      DeleteFileA((target_ + suffix).c_str());
    }
    ctx_ = std::make_unique<RunContext>(win32_.Seams());
    ctx_->Download.UseUrlMoniker = GetParam();
    ctx_->Log.SetPath(folder_ + "download.log");
    form_ = CreateWebForm(*ctx_);
  }
  void TearDown() override {
    if (form_ != nullptr) FreeWebForm(form_);
    if (!target_.empty()) {
      for (const char* suffix : {"", ".part", ".part-validator"}) {
        DeleteFileA((target_ + suffix).c_str());
      }
    }
  }

  // A URL of its own for each test run, so that no cache answers for the server.
  std::string Url(const std::string& path) {
    return base_url_ + path + "?run=" + std::to_string(GetTickCount64()) +
           (GetParam() ? "-moniker" : "-http");
  }
  bool Download(const std::string& url, bool resume) {
    return WebDownload(*form_, url, target_, "", "", "", "", resume,
                       [this](int32_t percent, const std::string&) {
                         percents_.push_back(percent);
                         return true;
                       });
  }
  std::optional<std::string> Target() { return win32_.file_system.ReadFile(target_); }

  platform::Win32Platform win32_;
  std::unique_ptr<RunContext> ctx_;
  std::unique_ptr<TqexWebForm> form_;
  std::string base_url_;
  std::string folder_;
  std::string target_;
  std::vector<int32_t> percents_;
};

TEST_P(WebDownloadWin32Test, AWholeFile) {
  ASSERT_TRUE(Download(Url("/whole.bin"), false));
  EXPECT_EQ(Target(), ServedBytes());
  ASSERT_FALSE(percents_.empty());
  EXPECT_EQ(percents_.back(), 100);
  EXPECT_EQ(ctx_->Download.UseUrlMoniker, GetParam());
}

TEST_P(WebDownloadWin32Test, AConnectionCutHalfWayIsNotTakenForTheFile) {
  const std::string url = Url("/drop.bin");
  EXPECT_FALSE(Download(url, false));
  EXPECT_FALSE(Target().has_value());
  percents_.clear();
  ASSERT_TRUE(Download(url, true));
  EXPECT_EQ(Target(), ServedBytes());
  // Over HTTP the second attempt goes on from where the first broke off.
  if (!GetParam()) {
    EXPECT_GE(percents_.front(), 49);
  }
}

TEST_P(WebDownloadWin32Test, AResumeOfAFileThatChangedStartsAgain) {
  const std::string url = Url("/drop-changed.bin");
  EXPECT_FALSE(Download(url, false));
  ASSERT_TRUE(Download(url, true));
  EXPECT_EQ(Target(), ServedBytes(1));
}

TEST_P(WebDownloadWin32Test, AMissingFile) {
  EXPECT_FALSE(Download(Url("/missing.bin"), false));
  EXPECT_FALSE(Target().has_value());
}

INSTANTIATE_TEST_SUITE_P(BothWays, WebDownloadWin32Test, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "UrlMonikers" : "Http";
                         });

}  // namespace
}  // namespace qex
