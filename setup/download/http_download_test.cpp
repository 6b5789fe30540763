#include <gtest/gtest.h>

#include <optional>

#include "setup/download/testing/download_fixture.h"

namespace qex {
namespace {

constexpr char kHttpUrl[] = "http://example.test/media.7z";

class HttpDownloadTest : public DownloadFixture {
 protected:
  HttpDownloadTest() { ctx.Download.UseUrlMoniker = false; }

  platform::FakeHttpClient::Resource& Serve(std::string body, std::string etag = "\"v1\"") {
    auto& resource = fake.http_client.resources[kHttpUrl];
    resource.body = std::move(body);
    resource.etag = std::move(etag);
    return resource;
  }
  const platform::HttpRequest& LastGet() { return fake.http_client.sent.back(); }
};

TEST_F(HttpDownloadTest, AWholeFileArrivesUnderItsNameOnly) {
  const std::string body = Body(10000);
  Serve(body);
  ASSERT_TRUE(Download(kHttpUrl, false));
  EXPECT_EQ(fake.file_system.files[kTarget], body);
  EXPECT_FALSE(Exists(kPartial));
  EXPECT_FALSE(Exists(kValidator));
  ASSERT_EQ(fake.http_client.sent.size(), 2u);
  EXPECT_EQ(fake.http_client.sent[0].method, "HEAD");
  EXPECT_EQ(LastGet().method, "GET");
  EXPECT_FALSE(LastGet().range_start);
  const platform::HttpSettings& settings = fake.http_client.used_settings.back();
  EXPECT_EQ(settings.proxy_host, "proxy.test");
  EXPECT_EQ(settings.proxy_port, "3128");
  EXPECT_EQ(settings.proxy_user, "proxyuser");
  EXPECT_EQ(settings.receive_timeout_ms, 10000u);
  EXPECT_EQ(settings.user_agent, "Mozilla/3.0 (compatible)");
  ASSERT_EQ(reports.size(), 10u);
  EXPECT_EQ(reports[0].percent, 11);
  EXPECT_EQ(reports[0].text, "1,000 bytes received, 11% complete");
  EXPECT_EQ(reports.back().percent, 100);
  EXPECT_EQ(reports.back().text, "10,000 bytes received, 100% complete");
  // Every accepted report wakes the form's window.
  EXPECT_EQ(fake.hidden_windows.null_messages.size(), reports.size());
}

TEST_F(HttpDownloadTest, ResumeOffsetsAndTheBackOff) {
  struct Case {
    const char* name;
    size_t partial_size;
    bool resume;
    std::string stored_validator;
    std::string server_validator;
    std::optional<uint64_t> range_start;
  };
  const Case cases[] = {
      {"10,000 bytes resume 2,048 before their end", 10000, true, "\"v1\"", "\"v1\"", 7952},
      {"just above the back-off", 2049, true, "\"v1\"", "\"v1\"", 1},
      {"2,048 bytes or less start again", 2048, true, "\"v1\"", "\"v1\"", std::nullopt},
      {"without resume the file starts again", 10000, false, "\"v1\"", "\"v1\"", std::nullopt},
      {"another file on the server", 10000, true, "\"v0\"", "\"v1\"", std::nullopt},
      {"no validator kept", 10000, true, "", "\"v1\"", std::nullopt},
      {"a server without validators", 10000, true, "\"v1\"", "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake.file_system.files.clear();
    fake.http_client.sent.clear();
    const std::string body = Body(20000);
    Serve(body, c.server_validator);
    // The partial file's tail is damaged: only a cut at the right place mends it.
    std::string partial = body.substr(0, c.partial_size);
    for (size_t i = partial.size() > 2048 ? partial.size() - 2048 : 0; i < partial.size(); ++i) {
      partial[i] = 'X';
    }
    fake.file_system.files[kPartial] = partial;
    if (!c.stored_validator.empty()) fake.file_system.files[kValidator] = c.stored_validator;

    ASSERT_TRUE(Download(kHttpUrl, c.resume));
    EXPECT_EQ(LastGet().range_start, c.range_start);
    EXPECT_EQ(LastGet().if_range, c.range_start ? c.server_validator : "");
    EXPECT_EQ(fake.file_system.files[kTarget], body);
    EXPECT_FALSE(Exists(kPartial));
  }
}

TEST_F(HttpDownloadTest, TheTotalIsTheServersLengthCountedOnce) {
  const std::string body = Body(20000);
  Serve(body);
  fake.file_system.files[kPartial] = body.substr(0, 10000);
  fake.file_system.files[kValidator] = "\"v1\"";
  ASSERT_TRUE(Download(kHttpUrl, true));
  // 7,952 bytes kept, then the first block of 1,000.
  EXPECT_EQ(reports.front().text, "8,952 bytes received, 45% complete");
  EXPECT_EQ(reports.back().text, "20,000 bytes received, 100% complete");
}

TEST_F(HttpDownloadTest, AServerThatIgnoresTheRangeRestartsTheFile) {
  const std::string body = Body(20000);
  Serve(body).accept_ranges = false;
  fake.file_system.files[kPartial] = std::string(10000, 'X');
  fake.file_system.files[kValidator] = "\"v1\"";
  ASSERT_TRUE(Download(kHttpUrl, true));
  EXPECT_EQ(LastGet().range_start, 7952u);
  EXPECT_EQ(fake.file_system.files[kTarget], body);
  EXPECT_EQ(reports.front().text, "1,000 bytes received, 6% complete");
}

TEST_F(HttpDownloadTest, ACutConnectionLeavesOnlyThePartialFileAndResumes) {
  const std::string body = Body(20000);
  Serve(body).cuts = {9000};
  EXPECT_FALSE(Download(kHttpUrl, false));
  EXPECT_FALSE(Exists(kTarget));
  EXPECT_EQ(fake.file_system.files[kPartial], body.substr(0, 9000));
  EXPECT_EQ(fake.file_system.files[kValidator], "\"v1\"");
  EXPECT_NE(Log().find("broke off after 9000 bytes"), std::string::npos);

  ASSERT_TRUE(Download(kHttpUrl, true));
  EXPECT_EQ(LastGet().range_start, 9000u - 2048u);
  EXPECT_EQ(fake.file_system.files[kTarget], body);
  EXPECT_FALSE(Exists(kPartial));
  EXPECT_FALSE(Exists(kValidator));
}

TEST_F(HttpDownloadTest, AFileShorterThanAnnouncedIsNotTakenAsDone) {
  // The server announces more than it sends and ends the body as if it were complete.
  Serve(Body(5000)).extra_length = 10;
  EXPECT_FALSE(Download(kHttpUrl, false));
  EXPECT_FALSE(Exists(kTarget));
  EXPECT_NE(Log().find("is incomplete: 5000 of 5010 bytes"), std::string::npos);
}

TEST_F(HttpDownloadTest, WithoutALengthTheWholeBodyCountsAndShowsOnePercent) {
  const std::string body = Body(5000);
  Serve(body);
  fake.http_client.resources[kHttpUrl].send_length = false;
  fake.http_client.resources[kHttpUrl].etag.clear();
  fake.file_system.files[kTarget] = "an older copy";
  ASSERT_TRUE(Download(kHttpUrl, false));
  EXPECT_EQ(fake.file_system.files[kTarget], body);
  // Without a length every report shows 1.
  for (const Report& report : reports) EXPECT_EQ(report.percent, 1);
}

TEST_F(HttpDownloadTest, FailuresLeaveNoTarget) {
  struct Case {
    const char* name;
    uint32_t status;
    bool unreachable;
    size_t stop_after;
  };
  const Case cases[] = {
      {"404", 404, false, 0},
      {"no server", 0, true, 0},
      {"the caller stops", 200, false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake.file_system.files.clear();
    fake.http_client.resources.clear();
    reports.clear();
    fake.file_system.files[kTarget] = "an older copy";
    if (!c.unreachable) Serve(Body(20000)).status = c.status;
    fake.http_client.unreachable = c.unreachable;
    stop_after = c.stop_after;
    EXPECT_FALSE(Download(kHttpUrl, false));
    EXPECT_FALSE(Exists(kTarget));
    if (c.status != 200) {
      EXPECT_FALSE(Exists(kPartial));
    }
  }
}

TEST_F(HttpDownloadTest, AnErrorPageIsNotWrittenIntoThePartialFile) {
  const std::string body = Body(20000);
  Serve(body);
  fake.file_system.files[kPartial] = body.substr(0, 10000);
  fake.file_system.files[kValidator] = "\"v1\"";
  // HEAD succeeds, then the GET is refused.
  fake.http_client.resources[kHttpUrl].cuts = {};
  fake.http_client.fail_gets_with = 503;
  EXPECT_FALSE(Download(kHttpUrl, true));
  EXPECT_EQ(fake.file_system.files[kPartial], body.substr(0, 7952));
  EXPECT_FALSE(Exists(kTarget));
}

TEST_F(HttpDownloadTest, CredentialsNeverReachTheLog) {
  const std::string url = "http://joe:urlsecret@example.test/media.7z";
  fake.http_client.resources[url].body = Body(20000);
  fake.http_client.resources[url].cuts = {5000};
  EXPECT_FALSE(Download(url, false, "proxysecret"));
  EXPECT_FALSE(Download("http://joe:urlsecret@example.test/missing.7z", false, "proxysecret"));
  const std::string log = Log();
  EXPECT_NE(log.find("http://***@example.test/media.7z"), std::string::npos) << log;
  EXPECT_NE(log.find("http://***@example.test/missing.7z"), std::string::npos) << log;
  EXPECT_EQ(log.find("urlsecret"), std::string::npos) << log;
  EXPECT_EQ(log.find("proxysecret"), std::string::npos) << log;
}

TEST_F(HttpDownloadTest, ATargetOutsideItsFolderIsRefused) {
  Serve(Body(100));
  EXPECT_FALSE(WebDownload(*form, kHttpUrl, "C:\\data\\..\\evil.exe", "", "", "", "", false,
                           [](int32_t, const std::string&) { return true; }));
  EXPECT_TRUE(fake.http_client.sent.empty());
  EXPECT_FALSE(Exists("C:\\evil.exe"));
}

TEST_F(HttpDownloadTest, TheCallersWakeWindowGetsTheNullMessages) {
  Serve(Body(3000));
  form->SetWakeWindow(0x77);
  ASSERT_TRUE(Download(kHttpUrl, false));
  EXPECT_EQ(fake.hidden_windows.null_messages,
            std::vector<platform::WindowHandle>(3, platform::WindowHandle{0x77}));
  FreeWebForm(form);
  EXPECT_EQ(fake.hidden_windows.alive, 0);
}

}  // namespace
}  // namespace qex
