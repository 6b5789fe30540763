#include <gtest/gtest.h>

#include "setup/download/testing/download_fixture.h"
#include "setup/text/exceptions.h"

namespace qex {
namespace {

constexpr char kMonikerUrl[] = "http://example.test/media.7z";
constexpr char kSettingsKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";

class MonikerDownloadTest : public DownloadFixture {
 protected:
  platform::FakeUrlMonikers::Resource& Serve(std::string body,
                                             const std::string& url = kMonikerUrl) {
    auto& resource = fake.url_monikers.resources[url];
    resource.body = std::move(body);
    return resource;
  }
  std::optional<platform::RegistryValue> ReceiveTimeout() {
    return fake.registry.Get(platform::RootKey::kCurrentUser, kSettingsKey, "ReceiveTimeout");
  }
};

TEST_F(MonikerDownloadTest, TheCachesCopyBecomesTheTarget) {
  const std::string body = Body(3000);
  Serve(body);
  ASSERT_TRUE(Download(kMonikerUrl, false));
  EXPECT_EQ(fake.file_system.files[kTarget], body);
  EXPECT_EQ(ctx.Download.DownloadCacheFileName, "C:\\CACHE\\1.bin");
  EXPECT_TRUE(Exists("C:\\CACHE\\1.bin"));
  EXPECT_FALSE(Exists(kPartial));
  ASSERT_EQ(fake.url_monikers.calls.size(), 1u);
  EXPECT_TRUE(fake.url_monikers.calls[0].to_cache);
  EXPECT_TRUE(fake.http_client.sent.empty());

  std::vector<std::string> texts;
  for (const Report& report : reports) texts.push_back(report.text);
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "Locating resource example.test",
                       "Connecting to 127.0.0.1",
                       "Requesting data",
                       "Saving download information C:\\CACHE\\1.bin",
                       "Beginning data transfer http://example.test/media.7z",
                       "1,000 bytes received, 34% complete",
                       "2,000 bytes received, 67% complete",
                       "3,000 bytes received, 100% complete",
                       "Finishing data transfer http://example.test/media.7z",
                   }));
}

TEST_F(MonikerDownloadTest, ASuccessWithPartOfTheFileIsAFailure) {
  Serve(Body(3000)).delivered = 1500;
  fake.file_system.files[kTarget] = "an older copy";
  EXPECT_FALSE(Download(kMonikerUrl, true));
  EXPECT_FALSE(Exists(kTarget));
  EXPECT_FALSE(Exists(kPartial));
  // The short copy cannot answer for the server next time.
  EXPECT_FALSE(Exists("C:\\CACHE\\1.bin"));
  EXPECT_NE(Log().find("is incomplete: 1500 of 3000 bytes"), std::string::npos) << Log();
}

TEST_F(MonikerDownloadTest, AnErrorPageReportedAsSuccessIsAFailure) {
  Serve("<html>Not Found</html>").http_status = 404;
  EXPECT_FALSE(Download(kMonikerUrl, false));
  EXPECT_FALSE(Exists(kTarget));
  EXPECT_FALSE(Exists("C:\\CACHE\\1.bin"));
  EXPECT_NE(Log().find("failed: HTTP status 404"), std::string::npos) << Log();
}

TEST_F(MonikerDownloadTest, TheCacheCopyOfAnEarlierAttemptGoesUnlessResuming) {
  for (const bool resume : {false, true}) {
    SCOPED_TRACE(resume);
    fake.file_system.files["C:\\CACHE\\old.bin"] = "old";
    ctx.Download.DownloadCacheFileName = "C:\\CACHE\\old.bin";
    Serve(Body(10));
    ASSERT_TRUE(Download(kMonikerUrl, resume));
    EXPECT_EQ(Exists("C:\\CACHE\\old.bin"), resume);
  }
}

TEST_F(MonikerDownloadTest, ACacheFileThatIsTheTargetIsNotCopiedOntoItself) {
  fake.url_monikers.cache_folder = "C:\\data\\media";
  const std::string body = Body(3000);
  Serve(body);
  const std::string target = "C:\\data\\media1.bin";
  ASSERT_TRUE(WebDownload(*form, kMonikerUrl, target, "", "", "", "", false,
                          [](int32_t, const std::string&) { return true; }));
  EXPECT_EQ(fake.file_system.files[target], body);
  EXPECT_FALSE(Exists(target + ".part"));
}

TEST_F(MonikerDownloadTest, CredentialsLeaveTheUrlAndTheLog) {
  struct Case {
    std::string url;
    std::string requested;
    std::string user;
    std::string password;
  };
  const Case cases[] = {
      {"http://joe:urlsecret@example.test/a.7z", "http://example.test/a.7z", "joe", "urlsecret"},
      {"http://example.test/joe:urlsecret@x/a.7z", "http://example.test/joe:urlsecret@x/a.7z", "",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    fake.url_monikers.calls.clear();
    EXPECT_FALSE(Download(c.url, false));
    ASSERT_EQ(fake.url_monikers.calls.size(), 1u);
    EXPECT_EQ(fake.url_monikers.calls[0].url, c.requested);
    EXPECT_EQ(fake.url_monikers.calls[0].user_name, c.user);
    EXPECT_EQ(fake.url_monikers.calls[0].password, c.password);
  }
  EXPECT_EQ(Log().find("urlsecret"), std::string::npos) << Log();
}

TEST_F(MonikerDownloadTest, TheReceiveTimeoutHoldsForTheDownloadOnly) {
  struct Case {
    const char* name;
    int32_t seconds;
    bool present_before;
  };
  const Case cases[] = {
      {"absent before", 10, false},
      {"present before", 25, true},
      {"time-out 0 leaves it alone", 0, true},
      {"a negative time-out leaves it alone", -5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake.registry.DeleteKey(platform::RootKey::kCurrentUser, kSettingsKey, 0);
    if (c.present_before) {
      fake.registry.Put(platform::RootKey::kCurrentUser, kSettingsKey, "ReceiveTimeout",
                        platform::kRegDword, std::string("\x30\x75\0\0", 4));
    }
    const auto before = ReceiveTimeout();
    ctx.Download.DownloadReceiveTimeout = c.seconds;
    Serve(Body(10));
    std::optional<platform::RegistryValue> during;
    ASSERT_TRUE(WebDownload(*form, kMonikerUrl, kTarget, "", "", "", "", false,
                            [&](int32_t, const std::string&) {
                              during = ReceiveTimeout();
                              return true;
                            }));
    if (c.seconds <= 0) {
      EXPECT_EQ(during.has_value(), c.present_before);
    } else {
      ASSERT_TRUE(during.has_value());
      const uint32_t ms = static_cast<uint32_t>(c.seconds) * 1000;
      EXPECT_EQ(during->data, std::string(reinterpret_cast<const char*>(&ms), 4));
    }
    const auto after = ReceiveTimeout();
    EXPECT_EQ(after.has_value(), before.has_value());
    if (after && before) {
      EXPECT_EQ(after->data, before->data);
    }
  }
}

TEST_F(MonikerDownloadTest, MissingSystemFunctionsSwitchToHttpForGood) {
  fake.url_monikers.available = false;
  const std::string body = Body(3000);
  fake.http_client.resources[kMonikerUrl].body = body;
  ASSERT_TRUE(Download(kMonikerUrl, false));
  EXPECT_EQ(fake.file_system.files[kTarget], body);
  EXPECT_FALSE(ctx.Download.UseUrlMoniker);
  fake.url_monikers.available = true;
  ASSERT_TRUE(Download(kMonikerUrl, false));
  EXPECT_TRUE(fake.url_monikers.calls.empty());
}

TEST_F(MonikerDownloadTest, StoppingAbortsTheBinding) {
  Serve(Body(3000));
  stop_after = 6;
  EXPECT_FALSE(Download(kMonikerUrl, false));
  EXPECT_FALSE(Exists(kTarget));
  EXPECT_NE(Log().find("failed: Operation aborted"), std::string::npos);
}

TEST_F(MonikerDownloadTest, AnExceptionOfTheProgressHandlerPassesThrough) {
  Serve(Body(3000));
  EXPECT_THROW(
      WebDownload(*form, kMonikerUrl, kTarget, "", "", "", "", false,
                  [](int32_t, const std::string&) -> bool { throw EConvertError("bad progress"); }),
      EConvertError);
}

}  // namespace
}  // namespace qex
