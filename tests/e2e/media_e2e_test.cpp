#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "setup/dialogs/win32/window_finder.h"
#include "tests/e2e/http_file_server.h"
#include "tests/e2e/native_setup.h"
#include "tests/e2e/setup_folder.h"

namespace qex::e2e {
namespace {

constexpr char kMediaPackageCode[] = "{E2E0ED1A-2222-3333-4444-777777777777}";
constexpr char kPassword[] = "Media-Pass1";

// The stored form of a web media block's value, as the script compiler writes it: hexadecimal
// pairs, low digit first, each character combined with the low byte of its position.
std::string Scramble(const std::string& plain) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string pairs;
  for (unsigned char c : plain) {
    pairs.push_back(kDigits[c & 0x0F]);
    pairs.push_back(kDigits[c >> 4]);
  }
  for (size_t i = 0; i < pairs.size(); ++i) pairs[i] = static_cast<char>(pairs[i] ^ (i & 0xFF));
  return pairs;
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The parameters of "Install Files" into `target`, performed at once, stopping on a failure.
std::string InstallFilesParameters(const std::string& target) {
  return "  |\n  |\n  |" + target +
         "\n  |FALSE\n  |FALSE\n  |FALSE\n  |TRUE\n  |\n  |FALSE\n  |FALSE\n  |TRUE\n  |FALSE\n";
}

// A setup of cache mode 2 whose web media block "tools" comes from `url` and whose offline media
// lie in its data folder; it installs a file of each into <setup folder>target\.
std::string MediaSource(const std::string& url, const std::string& target) {
  return R"([product]
code = {E2E0ED1A-2222-3333-4444-555555555555}
title = E2E Media
package code = {E2E0ED1A-2222-3333-4444-777777777777}
cache mode = 2
language = English

[constants]
CACHESOURCES = TRUE

[web media]
|tools
|)" + Scramble(kPassword) +
         R"(

[media]
tools | app.txt | tools\bin\

[native]
|WEBFILES
|NEWHEADER
|tools\bin\app.txt
|
|tools\doc\read.txt
|doc
|OFFFILES
|NEWHEADER
|offline\off.txt
|

[statements]
Set Variable
  |NATIVE_ENGINE
  |TRUE
Set Variable
  |ALLUSERS
  |TRUE
Set Variable
  |ABORTONERROR
  |TRUE
Web Media Block
  |tools
  |)" + url +
         R"(
  |
Install Files
  media = tools\
  header = WEBFILES
)" + InstallFilesParameters(target) +
         R"(Install Files
  media = OFFLINE\
  header = OFFFILES
)" + InstallFilesParameters(target) +
         R"(Terminate with Exit Code
  |0
)";
}

class MediaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    archive_ = ReadFileBytes(QEX_E2E_MEDIA_ARCHIVE);
    ASSERT_NE(archive_, "<missing>");
    server_.Serve("/tools.7zip", archive_);
    RemoveTree(RemoveSlash(cache_));
  }
  void TearDown() override { RemoveTree(RemoveSlash(cache_)); }

  static std::string RemoveSlash(const std::string& folder) {
    return folder.substr(0, folder.size() - 1);
  }
  std::string Url(const std::string& query = "") const {
    return "http://127.0.0.1:" + std::to_string(server_.port()) + "/tools.7zip" + query;
  }
  size_t Gets() {
    const auto requests = server_.Requests();
    return static_cast<size_t>(std::count_if(
        requests.begin(), requests.end(), [](auto& line) { return line.rfind("GET ", 0) == 0; }));
  }
  // The setup folder with its offline media (data\offline\off.txt).
  void Prepare(SetupFolder& setup, const std::string& url) {
    setup.Pack(MediaSource(url, setup.path() + "target"));
    setup.AddResource("good.res");
    CreateDirectoryA((setup.path() + "data").c_str(), nullptr);
    CreateDirectoryA((setup.path() + "data\\offline").c_str(), nullptr);
    WriteFile(setup.path() + "data\\offline\\off.txt", "offline file\r\n");
  }
  void ExpectInstalled(SetupFolder& setup) {
    EXPECT_EQ(ReadFileBytes(setup.path() + "target\\app.txt"), "web app\r\n");
    EXPECT_EQ(ReadFileBytes(setup.path() + "target\\doc\\read.txt"), "read me\r\n");
    EXPECT_EQ(ReadFileBytes(setup.path() + "target\\off.txt"), "offline file\r\n");
  }

  HttpFileServer server_;
  std::string archive_;
  const std::string cache_ = CommonAppData() + kMediaPackageCode + "\\";
};

TEST_F(MediaTest, WebAndOfflineMediaAreFetchedIntoTheCacheOnceAndInstalledFromThere) {
  SetupFolder setup("e2e_media");
  Prepare(setup, Url());
  ASSERT_EQ(setup.Run(), 0u);
  EXPECT_EQ(Gets(), 1u);
  // Extracted into the cache, with the markers of both media folders; the download is gone.
  EXPECT_EQ(ReadFileBytes(cache_ + "tools\\bin\\app.txt"), "web app\r\n");
  EXPECT_EQ(ReadFileBytes(cache_ + "tools\\doc\\read.txt"), "read me\r\n");
  EXPECT_TRUE(Exists(cache_ + "tools\\" + kMediaPackageCode));
  EXPECT_TRUE(Exists(cache_ + "OFFLINE\\" + kMediaPackageCode));
  EXPECT_FALSE(Exists(cache_ + "tools.7zip"));
  // The offline media were copied: the setup's own stay.
  EXPECT_EQ(ReadFileBytes(cache_ + "offline\\off.txt"), "offline file\r\n");
  EXPECT_EQ(ReadFileBytes(setup.path() + "data\\offline\\off.txt"), "offline file\r\n");
  ExpectInstalled(setup);

  // A second run finds the markers and fetches nothing.
  RemoveTree(setup.path() + "target");
  ASSERT_EQ(setup.Run(), 0u);
  EXPECT_EQ(Gets(), 1u);
  ExpectInstalled(setup);
}

TEST_F(MediaTest, ADownloadCutHalfWayIsDownloadedAgainAfterTheQuestion) {
  SetupFolder setup("e2e_media_drop");
  Prepare(setup, Url("?drop"));
  void* process = setup.Start("", false);
  const DWORD id = GetProcessId(static_cast<HANDLE>(process));
  HWND question = nullptr;
  for (int poll = 0; poll < 1200 && question == nullptr; ++poll) {
    question = FindVisibleProcessWindow(id, "#32770", "Retry Download?");
    if (question == nullptr) Sleep(50);
  }
  ASSERT_NE(question, nullptr) << "no retry question";
  // Resume is chosen; OK downloads again.
  PostMessageA(question, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  ASSERT_EQ(SetupFolder::Wait(process), 0u);
  EXPECT_GE(Gets(), 2u);
  EXPECT_EQ(ReadFileBytes(cache_ + "tools\\bin\\app.txt"), "web app\r\n");
  ExpectInstalled(setup);
}

TEST_F(MediaTest, ASilentRunGivesUpOnACutDownloadWithoutWaiting) {
  SetupFolder setup("e2e_media_silent");
  Prepare(setup, Url("?drop"));
  const DWORD started = GetTickCount();
  setup.Run();
  EXPECT_LT(GetTickCount() - started, 60000u);
  const auto lines = setup.LogLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "Installation media: Unable to download installation data from the web"),
            lines.end());
  EXPECT_FALSE(Exists(setup.path() + "target\\app.txt"));
  EXPECT_FALSE(Exists(cache_ + "tools\\" + kMediaPackageCode));
}

}  // namespace
}  // namespace qex::e2e
