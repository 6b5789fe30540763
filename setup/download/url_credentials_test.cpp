#include "setup/download/url_credentials.h"

#include <gtest/gtest.h>

#include "setup/download/download_files.h"

namespace qex {
namespace {

TEST(UrlCredentialsTest, SplitsUserInformationBeforeThePath) {
  struct Case {
    std::string url;
    std::string clean;
    std::string user;
    std::string password;
    bool found;
  };
  const Case cases[] = {
      {"http://joe:secret@example.test/a.7z", "http://example.test/a.7z", "joe", "secret", true},
      {"HTTPS://joe:s:e@example.test/a.7z", "HTTPS://example.test/a.7z", "joe", "s:e", true},
      // The "@" only after the first "/": the URL keeps its text.
      {"http://example.test/joe:x@y/a.7z", "http://example.test/joe:x@y/a.7z", "", "", false},
      // A user name alone needs a ":" somewhere before the "@".
      {"http://joe@example.test/a.7z", "http://joe@example.test/a.7z", "", "", false},
      {"http://example.test:8080/a.7z", "http://example.test:8080/a.7z", "", "", false},
      {"ftp://joe:secret@example.test/a.7z", "ftp://joe:secret@example.test/a.7z", "", "", false},
      // No "/" after the host: not taken apart.
      {"http://joe:secret@example.test", "http://joe:secret@example.test", "", "", false},
  };
  for (const Case& c : cases) {
    const UrlCredentials split = SplitUrlCredentials(c.url);
    EXPECT_EQ(split.url, c.clean) << c.url;
    EXPECT_EQ(split.user_name, c.user) << c.url;
    EXPECT_EQ(split.password, c.password) << c.url;
    EXPECT_EQ(split.found, c.found) << c.url;
  }
}

TEST(UrlCredentialsTest, MaskingHidesEverythingBeforeTheLastAt) {
  struct Case {
    std::string url;
    std::string masked;
  };
  const Case cases[] = {
      {"http://joe:secret@example.test/a.7z", "http://***@example.test/a.7z"},
      {"http://joe@example.test/a.7z", "http://***@example.test/a.7z"},
      {"ftp://joe:secret@example.test/a.7z", "ftp://***@example.test/a.7z"},
      // A password holding "/" or "@" leaks no part of itself.
      {"http://joe:se/cr@t@example.test/a.7z", "http://***@example.test/a.7z"},
      {"http://example.test/a.7z", "http://example.test/a.7z"},
      {"not a url @ all", "not a url @ all"},
  };
  for (const Case& c : cases) EXPECT_EQ(MaskUrlCredentials(c.url), c.masked);
}

TEST(DownloadFilesTest, TargetsThatLeaveTheirFolderAreRefused) {
  struct Case {
    std::string target;
    bool stays;
  };
  const Case cases[] = {
      {"C:\\data\\media.7z", true},
      {"C:\\data\\.\\media.7z", true},
      {"C:\\data\\media..7z", true},
      {"\\\\server\\share\\media.7z", true},
      {"C:\\data\\..\\media.7z", false},
      {"C:\\data/../media.7z", false},
      {"C:\\data\\...\\media.7z", false},
      {"C:\\data\\.. \\media.7z", false},
      {"..\\media.7z", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(TargetStaysInFolder(c.target), c.stays) << c.target;
}

}  // namespace
}  // namespace qex
