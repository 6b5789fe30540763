#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/fake/fake_platform.h"
#include "setup/media/copy_media.h"
#include "setup/media/extract_media.h"
#include "setup/media/grab_media.h"
#include "setup/media/testing/media_fakes.h"
#include "setup/media/transfer_folder_files.h"
#include "setup/text/path_texts.h"
#include "setup/variables/predefined_variables.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

class MediaWorkersTest : public ::testing::Test {
 protected:
  MediaWorkersTest() : ctx(fake.Seams()), workers(ctx) {
    SetReservedVariables(ctx);
    ctx.SilentMode = true;
  }

  // A file, with its folder.
  void Put(const std::string& path, const std::string& content) {
    fake.file_system.CreateFolderTree(path.substr(0, path.rfind('\\')));
    fake.file_system.files[path] = content;
  }

  platform::FakePlatform fake;
  RunContext ctx;
  WorkerRuntime workers;
};

TEST_F(MediaWorkersTest, CopyProgressNamesEachFileWithItsPercentage) {
  struct Case {
    int files;
    std::string last_text;
  };
  // File i of n: (i - 1) * 100 div n + 1.
  const Case cases[] = {
      {1, "f0.cab, 1% complete"}, {4, "f3.cab, 76% complete"}, {3, "f2.cab, 67% complete"}};
  for (const Case& c : cases) {
    fake.file_system.files.clear();
    for (int i = 0; i < c.files; ++i) {
      Put("C:\\Setup\\data\\offline\\f" + std::to_string(i) + ".cab", "x");
    }
    fake.hidden_windows.null_messages.clear();
    const WorkerOutcome outcome =
        workers.Run(CopyMediaJob(ctx, {"C:\\Setup\\data\\", "C:\\Cache\\", false, "", "", 0x77}));
    EXPECT_TRUE(std::any_cast<bool>(outcome.result)) << c.files;
    EXPECT_EQ(GetVariable(ctx.VariableStore, "Quib_thProgressText"), c.last_text);
    // The dialog hears of each file placed.
    EXPECT_EQ(fake.hidden_windows.null_messages,
              std::vector<platform::WindowHandle>(static_cast<size_t>(c.files), 0x77));
  }
}

TEST_F(MediaWorkersTest, CopyKeepsTheSetupPackageWhereCopyWebLockSays) {
  Put("C:\\Setup\\data\\offline\\a.cab", "a");
  Put("D:\\Package\\setup.exe", "package");
  Put("E:\\Keep\\setup.exe", "old");
  const WorkerOutcome outcome = workers.Run(CopyMediaJob(
      ctx, {"C:\\Setup\\data\\", "C:\\Cache\\", true, "E:\\Keep", "D:\\Package\\setup.exe"}));
  EXPECT_TRUE(std::any_cast<bool>(outcome.result));
  EXPECT_EQ(fake.file_system.files["E:\\Keep\\setup.exe"], "package");
  EXPECT_TRUE(fake.file_system.compressed["E:\\Keep"]);
}

TEST_F(MediaWorkersTest, TransferMovesOrCopiesTheTree) {
  for (const bool move : {false, true}) {
    fake.file_system.files.clear();
    fake.file_system.folders.clear();
    Put("C:\\From\\a.txt", "a");
    Put("C:\\From\\sub\\b.txt", "b");
    Put("C:\\To\\sub\\b.txt", "old");
    fake.file_system.file_attributes["C:\\To\\sub\\b.txt"] = platform::kFileAttributeReadOnly;
    EXPECT_TRUE(TransferFolderFiles(fake.file_system, ctx.Log, "C:\\From", "C:\\To\\", move))
        << move;
    EXPECT_EQ(fake.file_system.files["C:\\To\\a.txt"], "a");
    EXPECT_EQ(fake.file_system.files["C:\\To\\sub\\b.txt"], "b");
    EXPECT_EQ(fake.file_system.Attributes("C:\\From").has_value(), !move);
  }
}

// Names outside the ANSI code page (here: every byte above 0x7F) are found by the wide search and
// copied under their own names.
TEST_F(MediaWorkersTest, CopyFindsNamesOutsideTheAnsiCodePage) {
  fake.file_system.ansi_lacks_high_characters = true;
  Put("C:\\Setup\\data\\offline\\plain.txt", "plain");
  Put("C:\\Setup\\data\\offline\\D\xE9j\xE0\\f\xEEle.txt", "wide");
  Put("C:\\Setup\\data\\mergemod\\m\xF6"
      "d.msm",
      "module");
  const WorkerOutcome outcome =
      workers.Run(CopyMediaJob(ctx, {"C:\\Setup\\data\\", "C:\\Cache\\", false, "", ""}));
  EXPECT_TRUE(std::any_cast<bool>(outcome.result));
  EXPECT_EQ(fake.file_system.files["C:\\Cache\\offline\\plain.txt"], "plain");
  EXPECT_EQ(fake.file_system.files["C:\\Cache\\offline\\D\xE9j\xE0\\f\xEEle.txt"], "wide");
  EXPECT_EQ(fake.file_system.files["C:\\Cache\\m\xF6"
                                   "d.msm"],
            "module");
  // The setup's own media stay.
  EXPECT_EQ(fake.file_system.files["C:\\Setup\\data\\offline\\D\xE9j\xE0\\f\xEEle.txt"], "wide");
}

TEST_F(MediaWorkersTest, WideTransferTakesWhatTheAnsiOneCannot) {
  for (const bool move : {false, true}) {
    SCOPED_TRACE(move);
    fake.file_system.files.clear();
    fake.file_system.folders.clear();
    fake.file_system.ansi_lacks_high_characters = true;
    Put("C:\\From\\a.txt", "a");
    Put("C:\\From\\s\xFC\x62\\b\xE9.txt", "b");
    Put("C:\\To\\s\xFC\x62\\b\xE9.txt", "old");
    EXPECT_FALSE(TransferFolderFiles(fake.file_system, ctx.Log, "C:\\From", "C:\\To\\", move));
    EXPECT_TRUE(TransferFolderFilesW(ctx.seams, ctx.Log, "C:\\From", "C:\\To\\", move));
    EXPECT_EQ(fake.file_system.files["C:\\To\\a.txt"], "a");
    EXPECT_EQ(fake.file_system.files["C:\\To\\s\xFC\x62\\b\xE9.txt"], "b");
    EXPECT_EQ(fake.file_system.Attributes("C:\\From").has_value(), !move);
  }
}

// Where a held worker stands; shared with its thread, which may outlive the test's wait.
struct HeldWorker {
  std::mutex mutex;
  std::condition_variable changed;
  bool reached = false;
  bool released = false;
  bool ended = false;

  void Set(bool HeldWorker::*flag) {
    std::lock_guard lock(mutex);
    this->*flag = true;
    changed.notify_all();
  }
  void WaitFor(bool HeldWorker::*flag) {
    std::unique_lock lock(mutex);
    changed.wait(lock, [this, flag] { return this->*flag; });
  }
  // Waits a moment for `flag`; true when it is set.
  bool WaitAMomentFor(bool HeldWorker::*flag) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, std::chrono::milliseconds(1),
                            [this, flag] { return this->*flag; });
  }
  // On the worker: it stops here until the test releases it.
  void Hold() {
    Set(&HeldWorker::reached);
    WaitFor(&HeldWorker::released);
  }
};

// The run gives up on a media worker that stopped reporting after a cancel (its watchdog's
// period passes) while it was held up outside its writes; when the worker wakes afterwards, it
// writes nothing more into the run (the data folder, which the run discards, the file the next
// attempt fills, the dialog's window), and the debug log says once what was dropped.
TEST_F(MediaWorkersTest, AWorkerWokenAfterTheRunGaveUpOnItWritesNothingMore) {
  ctx.SilentMode = false;
  fake.system_info.windows_nt = false;
  const std::string log = "C:\\TEMP\\setup.log";
  ctx.Log.SetPath(log);
  const std::string archive = "C:\\Cache\\tools.7zip";
  testing::FakeExtractor extractor{fake.file_system};
  testing::FakeDownloader downloader{fake.file_system};
  downloader.content = "downloaded";
  struct Case {
    const char* name;
    // Lays out the files and makes the job, which calls `hold` where it is held up.
    std::function<WorkerJob(const std::function<void()>& hold)> make_job;
    // The work the debug log names as dropped.
    std::string what;
    // None of the worker's late writes reached the files.
    std::function<void()> expect_files_untouched;
  };
  const Case cases[] = {
      {"copy: the listing of a slow disc, then the setup package kept for COPYWEBLOCK",
       [&](const std::function<void()>& hold) {
         fake.file_system.CreateFolderTree("C:\\Setup\\data\\mergemod");
         Put("D:\\Package\\setup.exe", "package");
         fake.file_system.on_find = [hold](const std::string& pattern) {
           if (pattern.starts_with("C:\\Setup\\data\\mergemod\\")) hold();
         };
         return CopyMediaJob(ctx, {"C:\\Setup\\data\\", "C:\\Cache\\", true, "E:\\Keep",
                                   "D:\\Package\\setup.exe", 0x77});
       },
       "the copy of the offline media into C:\\Cache\\",
       [&] { EXPECT_FALSE(fake.file_system.Attributes("E:\\Keep").has_value()); }},
      {"download: a slow server, then the file",
       [&](const std::function<void()>& hold) {
         downloader.on_download = hold;
         GrabMediaParams params;
         params.Sources = {"http://media.test/tools.7zip", "http://mirror.test/tools.7zip"};
         params.Target = archive;
         params.Caption = "Downloading Web Media: tools";
         return GrabMediaJob(fake.file_system, params, downloader);
       },
       "the download of " + archive,
       [&] {
         EXPECT_FALSE(fake.file_system.files.contains(archive));
         EXPECT_EQ(downloader.calls.size(), 1u);
         // The run freed the form the worker could no longer have freed, on its own thread.
         EXPECT_EQ(downloader.forms_made, 1);
         EXPECT_EQ(downloader.forms_freed, 1);
         EXPECT_EQ(downloader.freed_on, std::this_thread::get_id());
       }},
      {"extraction: the archive extracted, then its files placed",
       [&](const std::function<void()>& hold) {
         Put(archive,
             testing::FakeArchive({{"tools\\app.txt", "app"}, {"tools\\doc\\read.txt", "read"}}));
         ExtractMediaParams params;
         params.Archive = archive;
         params.TargetFolder = "C:\\Cache\\";
         params.TempFolder = "C:\\TEMP\\quib\\";
         params.DialogWindow = 0x77;
         params.MediaFiles = {"tools", "app.txt", "tools\\bin\\"};
         return ExtractMediaJob(
             ctx, params,
             [hold, extract = extractor.Get()](
                 const std::string& archive_path, const std::string& password,
                 const std::string& folder, const platform::ArchiveProgressCallback&,
                 std::string& error_text) {
               // Extracted without a report, then held up.
               const bool extracted = extract(archive_path, password, folder, nullptr, error_text);
               hold();
               return extracted;
             });
       },
       "the extraction of " + archive,
       [&] {
         EXPECT_FALSE(fake.file_system.Attributes("C:\\Cache\\tools").has_value());
         EXPECT_TRUE(fake.file_system.files.contains(archive));
         EXPECT_EQ(fake.file_system.files["C:\\TEMP\\quib\\tools\\app.txt"], "app");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake.file_system.files.clear();
    fake.file_system.folders.clear();
    fake.hidden_windows.null_messages.clear();
    UpdateVariable(ctx, "Quib_IsCancelled", "FALSE", "Test");
    auto held = std::make_shared<HeldWorker>();
    WorkerJob job = c.make_job([held] { held->Hold(); });
    job.body = [held, body = std::move(job.body)](WorkerControl& control) {
      std::any result = body(control);
      held->Set(&HeldWorker::ended);
      return result;
    };
    // The wait goes on (making the calls the worker asks of the main thread) until the worker
    // is held up; then the cancel, and the watchdog's period passes.
    std::function<void()> until_held = [&] {
      if (!held->WaitAMomentFor(&HeldWorker::reached)) fake.ui.messages.push_front(until_held);
    };
    fake.ui.QueueMessage(until_held);
    fake.ui.QueueMessage([this] { UpdateVariable(ctx, "Quib_IsCancelled", "TRUE", "Test"); });
    fake.ui.QueueTimePassing(kWatchdogIntervalMs);
    ASSERT_EQ(workers.Run(std::move(job)).end, WorkerEnd::kAbandoned);

    held->Set(&HeldWorker::released);
    held->WaitFor(&HeldWorker::ended);
    fake.file_system.on_find = nullptr;
    c.expect_files_untouched();
    EXPECT_TRUE(fake.hidden_windows.null_messages.empty());
    const std::string written = fake.file_system.files[log];
    const std::string dropped =
        "The run gave up on the worker: the rest of " + c.what + " was dropped\r\n";
    const size_t first = written.find(dropped);
    EXPECT_NE(first, std::string::npos) << written;
    EXPECT_EQ(written.find(dropped, first + 1), std::string::npos) << written;
  }
}

TEST(ContainedMediaPathTest, RefusesPathsThatLeaveTheirFolder) {
  const struct {
    const char* path;
    bool contained;
  } cases[] = {
      {"OFFLINE\\", true},
      {"tools\\bin\\", true},
      {"a.txt", true},
      {"sub\\a.txt", true},
      {"", false},
      {"..\\a", false},
      {"a\\..\\..\\b", false},
      {"\\Windows", false},
      {"C:\\Windows\\", false},
      {"a\\\\b", false},
      {"./a", false},
      {"a/../../b", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsContainedMediaPath(c.path), c.contained) << c.path;
  EXPECT_TRUE(HasParentReference("C:\\Cache\\..\\x.7zip"));
  EXPECT_TRUE(HasParentReference(".."));
  EXPECT_FALSE(HasParentReference("C:\\Cache\\a..b.7zip"));
}

}  // namespace
}  // namespace qex
