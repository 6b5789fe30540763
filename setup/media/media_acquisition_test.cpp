#include "setup/media/media_acquisition.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"
#include "setup/debug_log/debug_log.h"
#include "setup/media/testing/media_fakes.h"
#include "setup/media/web_media_downloader.h"
#include "setup/run/engine_cache.h"
#include "setup/text/exceptions.h"
#include "setup/variables/predefined_variables.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

using testing::DownloadCall;
using testing::FakeArchive;

constexpr char kPackage[] = "{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}";
constexpr char kData[] = "C:\\Setup\\data\\";
constexpr char kCopyFailed[] = "Unable to copy installation data to local folders";
constexpr char kDownloadFailed[] = "Unable to download installation data from the web";
constexpr char kExtractFailed[] = "Unable to extract installation data downloaded from the web";

class MediaAcquisitionTest : public ::testing::Test {
 protected:
  MediaAcquisitionTest() : ctx(fake.Seams()), workers(ctx) {
    SetReservedVariables(ctx);
    fake.clock.tick_step = 1;
    ctx.Script.PackageCode = kPackage;
    ctx.SourceRoot = kData;
    ctx.SetupDataFolder = kData;
    ctx.TempFolder = "C:\\TEMP\\";
    ctx.SilentMode = true;
    SetVariable(ctx, "EXEDIR", "C:\\Setup\\", "Test");
    EmptyDisk();
    // The web media block "tools": tools.7zip holds tools\app.txt, tools\doc\read.txt and a
    // file the table lists twice.
    ctx.Script.MediaFiles = {"tools",      "app.txt", "tools\\bin\\", "tools",     "twice.txt",
                             "tools\\a\\", "tools",   "twice.txt",    "tools\\b\\"};
    downloader.content = FakeArchive(
        {{"tools\\app.txt", "app"}, {"tools\\doc\\read.txt", "read"}, {"tools\\twice.txt", "two"}});
  }

  MediaRequest WebRequest() {
    return MediaRequest{"tools\\",
                        {"http://one.test/tools.7zip", "http://two.test/tools.7zip"},
                        cache() + "tools.7zip",
                        "secret"};
  }
  std::string cache() const { return ctx.SourceRoot; }

  // Runs the acquisition; the exception's text, or "1".
  std::string Acquire(const MediaRequest& request) {
    try {
      return std::to_string(acquisition.PrepareInstallerCache(request));
    } catch (const Exception& error) {
      return error.what();
    }
  }

  // Nothing on the disk but the setup's data folder and the temporary folder.
  void EmptyDisk() {
    fake.file_system.files.clear();
    fake.file_system.folders.clear();
    fake.file_system.CreateFolderTree("C:\\Setup\\data");
    fake.file_system.CreateFolderTree("C:\\TEMP");
  }

  // A file, with its folder.
  void Put(const std::string& path, const std::string& content) {
    fake.file_system.CreateFolderTree(path.substr(0, path.rfind('\\')));
    fake.file_system.files[path] = content;
  }

  bool Has(const std::string& path) { return fake.file_system.Attributes(path).has_value(); }

  platform::FakePlatform fake;
  RunContext ctx;
  WorkerRuntime workers;
  testing::FakeDownloader downloader{fake.file_system};
  testing::FakeRetryForms forms;
  testing::FakeExtractor extractor{fake.file_system};
  MediaAcquisition acquisition{ctx, workers, downloader, forms, extractor.Get()};
};

TEST_F(MediaAcquisitionTest, OfflineMediaAreCopiedFromTheSourceFolderOnce) {
  struct Case {
    const char* layout;  // where the setup's "offline" folder lies
    std::string source;
  };
  const Case cases[] = {
      {"in the data folder", "C:\\Setup\\data\\"},
      {"beside the data folder", "C:\\Setup\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    EmptyDisk();
    ctx.SourceRoot = "C:\\Cache\\";
    Put(c.source + "offline\\a.cab", "a");
    Put(c.source + "offline\\sub\\b.cab", "b");
    Put(c.source + "mergemod\\m.msm", "m");
    SetVariable(ctx, "Quib_COMPRESS_INSTALLER_CACHE", "TRUE", "Test");
    EXPECT_EQ(Acquire({"offline\\", {}, "", ""}), "1");
    EXPECT_EQ(fake.file_system.files["C:\\Cache\\offline\\a.cab"], "a");
    EXPECT_EQ(fake.file_system.files["C:\\Cache\\offline\\sub\\b.cab"], "b");
    EXPECT_EQ(fake.file_system.files["C:\\Cache\\m.msm"], "m");
    EXPECT_TRUE(fake.file_system.compressed["C:\\Cache\\offline\\a.cab"]);
    EXPECT_TRUE(Has(std::string("C:\\Cache\\offline\\") + kPackage));
    // The setup's own media stay where they are.
    EXPECT_EQ(fake.file_system.files[c.source + "offline\\a.cab"], "a");
    EXPECT_EQ(fake.file_system.files[c.source + "mergemod\\m.msm"], "m");

    // The marker keeps the folder as it is.
    Put("C:\\Cache\\offline\\a.cab", "changed");
    EXPECT_EQ(Acquire({"offline\\", {}, "", ""}), "1");
    EXPECT_EQ(fake.file_system.files["C:\\Cache\\offline\\a.cab"], "changed");
    // Without it the folder is emptied and filled again.
    fake.file_system.RemoveFile(std::string("C:\\Cache\\offline\\") + kPackage);
    EXPECT_EQ(Acquire({"offline\\", {}, "", ""}), "1");
    EXPECT_EQ(fake.file_system.files["C:\\Cache\\offline\\a.cab"], "a");
  }
}

TEST_F(MediaAcquisitionTest, AFileThatCannotBeCopiedFailsAndLeavesNoHalfFolder) {
  ctx.SourceRoot = "C:\\Cache\\";
  Put("C:\\Setup\\data\\offline\\a.cab", "a");
  fake.file_system.failing_paths.insert("C:\\Cache\\offline\\a.cab");
  EXPECT_EQ(Acquire({"offline\\", {}, "", ""}), kCopyFailed);
  EXPECT_FALSE(Has("C:\\Cache\\offline"));
  EXPECT_FALSE(ctx.WorkerActive);
}

TEST_F(MediaAcquisitionTest, NothingIsFetchedDuringARemoval) {
  SetVariable(ctx, "REMOVE", "TRUE", "Test");
  EXPECT_EQ(Acquire(WebRequest()), "1");
  EXPECT_TRUE(downloader.calls.empty());
  EXPECT_FALSE(Has(cache() + "tools"));
}

TEST_F(MediaAcquisitionTest, NamesThatWouldLeaveTheirFolderAreRefused) {
  struct Case {
    std::string media_folder;
    std::vector<std::string> table;
    std::string outcome;
  };
  const Case cases[] = {
      {"..\\outside\\", {}, kExtractFailed},
      {"C:\\Windows\\", {}, kExtractFailed},
      {"..\\", {}, kExtractFailed},
      {"tools\\", {"tools", "..\\..\\boot.ini", "tools\\"}, kExtractFailed},
      {"tools\\", {"tools", "app.txt", "..\\..\\Windows\\"}, kExtractFailed},
      {"tools\\", {"tools", "app.txt", "tools\\bin\\"}, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.media_folder + (c.table.empty() ? "" : " " + c.table[1] + " " + c.table[2]));
    fake.file_system.files.clear();
    // A refused row fails the extraction, which in a silent run counts as cancelled.
    UpdateVariable(ctx, "Quib_IsCancelled", "FALSE", "Test");
    Put("C:\\boot.ini", "boot");
    ctx.Script.MediaFiles = c.table;
    MediaRequest request = WebRequest();
    request.MediaFolder = c.media_folder;
    EXPECT_EQ(Acquire(request), c.outcome);
    EXPECT_EQ(fake.file_system.files["C:\\boot.ini"], "boot");
    EXPECT_FALSE(Has("C:\\Setup\\outside"));
  }
  ctx.SourceRoot = "C:\\Cache\\";
  EXPECT_EQ(Acquire({"..\\OFFLINE\\", {}, "", ""}), kExtractFailed);
  // A block name with a parent folder would put the download outside the cache.
  MediaRequest outside = WebRequest();
  outside.MediaFile = cache() + "..\\..\\tools.7zip";
  downloader.calls.clear();
  EXPECT_EQ(Acquire(outside), kDownloadFailed);
  EXPECT_TRUE(downloader.calls.empty());
}

TEST_F(MediaAcquisitionTest, WebMediaAreDownloadedExtractedAndPlaced) {
  EXPECT_EQ(Acquire(WebRequest()), "1");
  ASSERT_EQ(downloader.calls.size(), 1u);
  EXPECT_EQ(downloader.calls[0].url, "http://one.test/tools.7zip");
  EXPECT_EQ(downloader.calls[0].target, cache() + "tools.7zip");
  EXPECT_EQ(downloader.forms_made, 1);
  EXPECT_EQ(downloader.forms_freed, 1);
  // Listed files go to their media folders, the same file twice to both; the rest below the
  // folder named after the archive.
  EXPECT_EQ(fake.file_system.files[cache() + "tools\\bin\\app.txt"], "app");
  EXPECT_EQ(fake.file_system.files[cache() + "tools\\a\\twice.txt"], "two");
  EXPECT_EQ(fake.file_system.files[cache() + "tools\\b\\twice.txt"], "two");
  EXPECT_EQ(fake.file_system.files[cache() + "tools\\doc\\read.txt"], "read");
  EXPECT_TRUE(Has(cache() + "tools\\" + kPackage));
  // The download and the temporary folder are gone.
  EXPECT_FALSE(Has(cache() + "tools.7zip"));
  EXPECT_FALSE(Has("C:\\TEMP\\quib"));
  EXPECT_FALSE(ctx.WorkerActive);

  // The second time the marker answers.
  EXPECT_EQ(Acquire(WebRequest()), "1");
  EXPECT_EQ(downloader.calls.size(), 1u);
  EXPECT_EQ(extractor.calls, 1);
}

// What the archive holds in folders named outside the ANSI code page goes below the folder named
// after the archive through the wide functions.
TEST_F(MediaAcquisitionTest, ExtractedNamesOutsideTheAnsiCodePageArePlaced) {
  fake.file_system.ansi_lacks_high_characters = true;
  ctx.Script.MediaFiles = {"tools", "app.txt", "tools\\bin\\"};
  downloader.content =
      FakeArchive({{"tools\\app.txt", "app"}, {"tools\\d\xE9j\xE0\\r\xE9sum\xE9.txt", "wide"}});
  EXPECT_EQ(Acquire(WebRequest()), "1");
  EXPECT_EQ(fake.file_system.files[cache() + "tools\\bin\\app.txt"], "app");
  EXPECT_EQ(fake.file_system.files[cache() + "tools\\d\xE9j\xE0\\r\xE9sum\xE9.txt"], "wide");
  EXPECT_FALSE(Has("C:\\TEMP\\quib"));
}

TEST_F(MediaAcquisitionTest, ACopyOfTheArchiveBesideTheSetupIsUsedAndKept) {
  struct Case {
    const char* gpo_path;
    const char* sfx_path;
    std::string archive;
  };
  const Case cases[] = {
      {"", "", "C:\\Setup\\tools.7zip"},
      {"", "D:\\Package\\", "D:\\Package\\tools.7zip"},
      {"\\\\server\\policy\\", "D:\\Package\\", "\\\\server\\policy\\tools.7zip"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.archive);
    EmptyDisk();
    downloader.calls.clear();
    SetVariable(ctx, "GPOPATH", c.gpo_path, "Test");
    SetVariable(ctx, "SFXPATH", c.sfx_path, "Test");
    Put(c.archive, downloader.content);
    EXPECT_EQ(Acquire(WebRequest()), "1");
    EXPECT_TRUE(downloader.calls.empty());
    EXPECT_EQ(fake.file_system.files[cache() + "tools\\bin\\app.txt"], "app");
    EXPECT_TRUE(Has(c.archive));
  }
}

TEST_F(MediaAcquisitionTest, DownloadRetriesAreAskedAndBounded) {
  struct Case {
    const char* name;
    bool silent;
    int failures;
    std::deque<std::optional<bool>> answers;
    std::string outcome;
    size_t downloads;           // each of the two addresses counts
    std::vector<bool> resumes;  // the resume flag of each attempt's first address
  };
  const Case cases[] = {
      {"silent: no question", true, 2, {}, kDownloadFailed, 2, {true}},
      {"the second address answers", true, 1, {}, "1", 2, {true}},
      {"cancel", false, 2, {std::nullopt}, kDownloadFailed, 2, {true}},
      {"retry anew", false, 2, {false}, "1", 3, {true, false}},
      {"retry resuming", false, 4, {true, true}, "1", 5, {true, true, true}},
      // The forms' timers keep answering "resume": the attempts stop after five questions.
      {"unattended", false, 1000, {}, kDownloadFailed, 12, {true, true, true, true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake.file_system.files.clear();
    ctx.Media = {};
    ctx.SilentMode = c.silent;
    downloader.calls.clear();
    downloader.failures = c.failures;
    forms.download_answers = c.answers;
    EXPECT_EQ(Acquire(WebRequest()), c.outcome);
    EXPECT_EQ(downloader.calls.size(), c.downloads);
    std::vector<bool> resumes;
    for (const DownloadCall& call : downloader.calls) {
      if (call.url == "http://one.test/tools.7zip") resumes.push_back(call.resume);
    }
    EXPECT_EQ(resumes, c.resumes);
    EXPECT_EQ(Has(cache() + "tools\\" + kPackage), c.outcome == "1");
    EXPECT_FALSE(ctx.WorkerActive);
  }
}

TEST_F(MediaAcquisitionTest, TheHttpDownloadAsksForTheProxy) {
  ctx.SilentMode = false;
  downloader.url_moniker = false;
  downloader.failures = 2;
  ctx.Media.ProxyServer = "old.proxy";
  forms.proxy_answer = ProxySettings{"proxy.test", "8080", "me", "pw"};
  EXPECT_EQ(Acquire(WebRequest()), "1");
  EXPECT_EQ(forms.proxy_questions, 1);
  ASSERT_EQ(downloader.calls.size(), 3u);
  EXPECT_EQ(downloader.calls[0].proxy.Server, "old.proxy");
  EXPECT_EQ(downloader.calls[2].proxy.Server, "proxy.test");
  EXPECT_EQ(downloader.calls[2].proxy.Port, "8080");
  EXPECT_EQ(ctx.Media.ProxyUser, "me");

  // "No" gives up.
  fake.file_system.RemoveFile(cache() + "tools\\" + kPackage);
  downloader.calls.clear();
  downloader.failures = 1000;
  forms.proxy_retries = {false};
  EXPECT_EQ(Acquire(WebRequest()), kDownloadFailed);
  EXPECT_EQ(downloader.calls.size(), 2u);
}

TEST_F(MediaAcquisitionTest, ExtractionRetriesFollowTheAnswersAndAreBounded) {
  struct Case {
    const char* name;
    bool silent;
    bool corrupt_download;  // every download is damaged
    std::deque<ExtractRetry> answers;
    std::string outcome;
    int extractions;
    size_t downloads;
    int questions;
    bool cancelled;
  };
  const Case cases[] = {
      // An archive the library cannot open is tried ten times before the question.
      {"silent", true, true, {}, kExtractFailed, 10, 1, 0, true},
      {"cancel", false, true, {ExtractRetry::kCancel}, kExtractFailed, 10, 1, 1, true},
      {"extract again",
       false,
       true,
       {ExtractRetry::kExtract, ExtractRetry::kCancel},
       kExtractFailed,
       11,
       1,
       2,
       true},
      // Each fresh copy is downloaded anew (not resumed) and tried ten times; the fourth
      // request for a fresh copy is refused.
      {"unattended", false, true, {}, kExtractFailed, 40, 4, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake.file_system.files.clear();
    ctx.Media = {};
    ctx.SilentMode = c.silent;
    UpdateVariable(ctx, "Quib_IsCancelled", "FALSE", "Test");
    downloader.calls.clear();
    downloader.content = "CORRUPT";
    extractor.calls = 0;
    forms = {};
    forms.extract_answers = c.answers;
    EXPECT_EQ(Acquire(WebRequest()), c.outcome);
    EXPECT_EQ(extractor.calls, c.extractions);
    std::vector<DownloadCall> firsts;
    for (const DownloadCall& call : downloader.calls) {
      if (call.url == "http://one.test/tools.7zip") firsts.push_back(call);
    }
    EXPECT_EQ(firsts.size(), c.downloads);
    for (size_t i = 1; i < firsts.size(); ++i) EXPECT_FALSE(firsts[i].resume) << i;
    EXPECT_EQ(forms.extract_questions, c.questions);
    EXPECT_EQ(GetVariable(ctx.VariableStore, "Quib_IsCancelled") == "TRUE", c.cancelled);
    EXPECT_FALSE(Has(cache() + "tools"));
  }
}

TEST_F(MediaAcquisitionTest, AFailedLocalCopyIsReplacedByADownloadForTheRestOfTheRun) {
  ctx.SilentMode = false;
  Put("C:\\Setup\\tools.7zip", "CORRUPT");
  forms.extract_answers = {ExtractRetry::kDownload};
  EXPECT_EQ(Acquire(WebRequest()), "1");
  EXPECT_EQ(extractor.calls, 11);
  EXPECT_EQ(downloader.calls.size(), 1u);
  EXPECT_EQ(fake.file_system.files[cache() + "tools\\bin\\app.txt"], "app");
  EXPECT_EQ(ctx.Media.FailedLocalCopies, (std::vector<std::string>{"C:\\SETUP\\TOOLS.7ZIP"}));
  // The local copy stays, but is not used again.
  EXPECT_TRUE(Has("C:\\Setup\\tools.7zip"));
  fake.file_system.RemoveFile(cache() + "tools\\" + kPackage);
  EXPECT_EQ(Acquire(WebRequest()), "1");
  EXPECT_EQ(downloader.calls.size(), 2u);
}

TEST_F(MediaAcquisitionTest, ExtractionProgressShowsTheBlockFileAndPercentage) {
  ctx.DialogWindowHandle = 0x77;
  EXPECT_EQ(Acquire(WebRequest()), "1");
  // The last entry of three: 3 * 100 div 3 + 1, at most 100.
  EXPECT_EQ(GetVariable(ctx.VariableStore, "Quib_thProgressText"),
            "Extracting Web Media: tools\rtwice.txt, 100% complete");
  EXPECT_EQ(GetVariable(ctx.VariableStore, "Quib_thMax"), "100");
  // The dialog heard of each of the three entries and of the end.
  EXPECT_EQ(fake.hidden_windows.null_messages, std::vector<platform::WindowHandle>(4, 0x77));
}

// Listed files move with the ANSI calls until one fails; from then on, that file included, with
// the wide ones: the file in the way, the copy back of a file listed twice and the folders too.
TEST_F(MediaAcquisitionTest, ListedFilesSwitchToTheWideCallsAtTheFirstFailingMove) {
  fake.file_system.ansi_lacks_high_characters = true;
  ctx.Script.MediaFiles = {"tools",          "app.txt",    "tools\\bin\\", "tools",
                           "d\xE9j\xE0.txt", "tools\\a\\", "tools",        "d\xE9j\xE0.txt",
                           "tools\\b\\",     "tools",      "z.txt",        "tools\\c\\"};
  downloader.content = FakeArchive(
      {{"tools\\app.txt", "app"}, {"tools\\d\xE9j\xE0.txt", "wide"}, {"tools\\z.txt", "z"}});
  // A read-only file in the way of the second placement.
  Put(cache() + "tools\\b\\d\xE9j\xE0.txt", "old");
  fake.file_system.file_attributes[cache() + "tools\\b\\d\xE9j\xE0.txt"] =
      platform::kFileAttributeReadOnly;
  EXPECT_EQ(Acquire(WebRequest()), "1");
  for (const auto& [path, bytes] :
       std::map<std::string, std::string>{{"tools\\bin\\app.txt", "app"},
                                          {"tools\\a\\d\xE9j\xE0.txt", "wide"},
                                          {"tools\\b\\d\xE9j\xE0.txt", "wide"},
                                          {"tools\\c\\z.txt", "z"}}) {
    EXPECT_EQ(fake.file_system.files[cache() + path], bytes) << path;
  }
  const std::string extracted = "C:\\TEMP\\quib\\tools\\";
  std::vector<std::string> moves;
  for (const std::string& transfer : fake.file_system.transfers) {
    if (transfer.find(extracted) != std::string::npos) moves.push_back(transfer);
  }
  EXPECT_EQ(
      moves,
      (std::vector<std::string>{
          "move plain " + extracted + "app.txt -> " + cache() + "tools\\bin\\app.txt",
          "move plain " + extracted + "d\xE9j\xE0.txt -> " + cache() + "tools\\a\\d\xE9j\xE0.txt",
          "move wide " + extracted + "d\xE9j\xE0.txt -> " + cache() + "tools\\a\\d\xE9j\xE0.txt",
          "copy wide " + cache() + "tools\\a\\d\xE9j\xE0.txt -> " + extracted + "d\xE9j\xE0.txt",
          "move wide " + extracted + "d\xE9j\xE0.txt -> " + cache() + "tools\\b\\d\xE9j\xE0.txt",
          "move wide " + extracted + "z.txt -> " + cache() + "tools\\c\\z.txt"}));
}

// A name the ANSI code page reads otherwise than the script's code page is never handed to the
// ANSI calls: it would name another file. (The fake reads code page 1251 as Latin-1, the ANSI code
// page as Windows-1252: they differ at 0x8A.)
TEST_F(MediaAcquisitionTest, NamesTheAnsiCodePageReadsOtherwiseGoWideAtOnce) {
  ctx.Script.CodePage = 1251;
  ctx.Script.MediaFiles = {"tools", "a\x8A.txt", "tools\\bin\\"};
  downloader.content = FakeArchive({{"tools\\a\x8A.txt", "script"}});
  EXPECT_EQ(Acquire(WebRequest()), "1");
  EXPECT_EQ(fake.file_system.files[cache() + "tools\\bin\\a\x8A.txt"], "script");
  for (const std::string& transfer : fake.file_system.transfers) {
    EXPECT_EQ(transfer.find("move plain C:\\TEMP"), std::string::npos) << transfer;
  }
}

TEST_F(MediaAcquisitionTest, CacheModeTwoPlacesTheMediaInTheCacheAndMovesItWithAllUsers) {
  // Names outside the ANSI code page move too, with the wide calls.
  fake.file_system.ansi_lacks_high_characters = true;
  ctx.Script.CacheMode = 2;
  ctx.Prologue.MediaCopySource = kData;
  fake.shell_folders.folders = {{0x1C, "C:\\Users\\ann\\AppData\\Local"},
                                {0x23, "C:\\ProgramData"}};
  Put("C:\\Setup\\data\\offline\\a.cab", "a");
  Put("C:\\Setup\\data\\offline\\d\xE9j\xE0\\b.cab", "b");
  SetVariable(ctx, "ALLUSERS", "FALSE", "Test");
  const std::string user = GetEngineCacheRoot(ctx, false) + kPackage + "\\";
  const std::string all = GetEngineCacheRoot(ctx, true) + kPackage + "\\";
  ASSERT_NE(user, all);
  EXPECT_EQ(Acquire({"offline\\", {}, "", ""}), "1");
  EXPECT_EQ(ctx.SourceRoot, user);
  EXPECT_EQ(ctx.Prologue.MediaRoot, user);
  EXPECT_EQ(ctx.SetupDataFolder, user);
  EXPECT_EQ(fake.file_system.files[user + "offline\\a.cab"], "a");

  EXPECT_EQ(fake.file_system.files[user + "offline\\d\xE9j\xE0\\b.cab"], "b");
  // Media of another block, in a folder named outside the ANSI code page.
  Put(user +
          "w\xE9"
          "b\\x.txt",
      "web");

  SetVariable(ctx, "ALLUSERS", "TRUE", "Test");
  EXPECT_EQ(Acquire({"offline\\", {}, "", ""}), "1");
  EXPECT_EQ(ctx.SourceRoot, all);
  EXPECT_EQ(fake.file_system.files[all + "offline\\a.cab"], "a");
  EXPECT_EQ(fake.file_system.files[all + "offline\\d\xE9j\xE0\\b.cab"], "b");
  EXPECT_EQ(fake.file_system.files[all + "w\xE9"
                                         "b\\x.txt"],
            "web");
  EXPECT_FALSE(Has(user + "w\xE9"
                          "b"));
  // The media moved with their marker: nothing was copied again.
  EXPECT_TRUE(Has(all + "offline\\" + kPackage));
  EXPECT_FALSE(Has(user + "offline\\a.cab"));
  EXPECT_EQ(ctx.Media.PreviousCacheFolder, all);
}

TEST_F(MediaAcquisitionTest, CredentialsInAddressesStayOutOfTheDebugLog) {
  const std::string log = "C:\\TEMP\\setup.log";
  fake.system_info.windows_nt = false;
  ctx.Log.SetPath(log);
  MediaRequest request = WebRequest();
  request.Sources = {"http://user:pa55word@one.test/tools.7zip"};
  EXPECT_EQ(Acquire(request), "1");
  ASSERT_EQ(downloader.calls.size(), 1u);
  EXPECT_EQ(downloader.calls[0].url, "http://user:pa55word@one.test/tools.7zip");
  const std::string written = fake.file_system.files[log];
  EXPECT_NE(written.find("Media: downloading http://***@one.test/tools.7zip"), std::string::npos)
      << written;
  EXPECT_EQ(written.find("pa55word"), std::string::npos);
  EXPECT_EQ(written.find("user"), std::string::npos);
}

// The setup program's web download behind the acquisition: a download cut half way is not taken
// for the archive; after the question the whole archive arrives and is extracted.
TEST_F(MediaAcquisitionTest, TheWebDownloadFetchesTheArchiveAgainAfterACutConnection) {
  ctx.SilentMode = false;
  WebMediaDownloader web(ctx);
  MediaAcquisition through_web(ctx, workers, web, forms, extractor.Get());
  platform::FakeUrlMonikers::Resource& resource =
      fake.url_monikers.resources["http://one.test/tools.7zip"];
  resource.body = downloader.content;
  resource.delivered = downloader.content.size() / 2;
  forms.on_download_question = [&resource] { resource.delivered = std::string::npos; };
  EXPECT_EQ(through_web.PrepareInstallerCache(WebRequest()), 1);
  EXPECT_EQ(forms.download_questions, 1);
  EXPECT_EQ(fake.file_system.files[cache() + "tools\\bin\\app.txt"], "app");
  EXPECT_EQ(fake.file_system.files[cache() + "tools\\doc\\read.txt"], "read");
  EXPECT_FALSE(Has(cache() + "tools.7zip"));
}

}  // namespace
}  // namespace qex
