#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/fake/fake_platform.h"
#include "setup/media/copy_media.h"
#include "setup/media/extract_media.h"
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

// Where a held extraction stands; shared with its thread, which may outlive the test's wait.
struct HeldExtraction {
  std::mutex mutex;
  std::condition_variable changed;
  bool extracted = false;
  bool released = false;
  bool ended = false;

  void Set(bool HeldExtraction::*flag) {
    std::lock_guard lock(mutex);
    this->*flag = true;
    changed.notify_all();
  }
  void WaitFor(bool HeldExtraction::*flag) {
    std::unique_lock lock(mutex);
    changed.wait(lock, [this, flag] { return this->*flag; });
  }
};

// The run gives up on an extraction that stopped reporting after a cancel (its watchdog's
// period passes); when the worker wakes afterwards, the archive extracted, it writes nothing
// more into the run: no file reaches the data folder (which the run discards), the downloaded
// archive and the temporary folder stay, the dialog hears nothing, and the debug log says once
// what was dropped.
TEST_F(MediaWorkersTest, AnExtractionWokenAfterTheRunGaveUpOnItWritesNothingMore) {
  ctx.SilentMode = false;
  fake.system_info.windows_nt = false;
  const std::string log = "C:\\TEMP\\setup.log";
  ctx.Log.SetPath(log);
  const std::string archive = "C:\\Cache\\tools.7zip";
  Put(archive, testing::FakeArchive({{"tools\\app.txt", "app"}, {"tools\\doc\\read.txt", "read"}}));
  ExtractMediaParams params;
  params.Archive = archive;
  params.TargetFolder = "C:\\Cache\\";
  params.TempFolder = "C:\\TEMP\\quib\\";
  params.DialogWindow = 0x77;
  params.MediaFiles = {"tools", "app.txt", "tools\\bin\\"};

  auto held = std::make_shared<HeldExtraction>();
  testing::FakeExtractor extractor{fake.file_system};
  const MediaExtractor extract = extractor.Get();
  WorkerJob job = ExtractMediaJob(
      ctx, params,
      [held, extract](const std::string& archive_path, const std::string& password,
                      const std::string& folder, const platform::ArchiveProgressCallback&,
                      std::string& error_text) {
        // Extracted without a report, then asleep until the test wakes it.
        const bool extracted = extract(archive_path, password, folder, nullptr, error_text);
        held->Set(&HeldExtraction::extracted);
        held->WaitFor(&HeldExtraction::released);
        return extracted;
      });
  job.body = [held, body = std::move(job.body)](WorkerControl& control) {
    std::any result = body(control);
    held->Set(&HeldExtraction::ended);
    return result;
  };
  fake.ui.QueueMessage([held] { held->WaitFor(&HeldExtraction::extracted); });
  fake.ui.QueueMessage([this] { UpdateVariable(ctx, "Quib_IsCancelled", "TRUE", "Test"); });
  fake.ui.QueueTimePassing(kWatchdogIntervalMs);
  const WorkerOutcome outcome = workers.Run(std::move(job));
  ASSERT_EQ(outcome.end, WorkerEnd::kAbandoned);

  held->Set(&HeldExtraction::released);
  held->WaitFor(&HeldExtraction::ended);
  EXPECT_FALSE(fake.file_system.Attributes("C:\\Cache\\tools").has_value());
  EXPECT_TRUE(fake.file_system.files.contains(archive));
  EXPECT_EQ(fake.file_system.files["C:\\TEMP\\quib\\tools\\app.txt"], "app");
  EXPECT_TRUE(fake.hidden_windows.null_messages.empty());
  const std::string written = fake.file_system.files[log];
  const std::string dropped = "The run gave up on the worker: the rest of the extraction of " +
                              archive + " was dropped\r\n";
  const size_t first = written.find(dropped);
  EXPECT_NE(first, std::string::npos) << written;
  EXPECT_EQ(written.find(dropped, first + 1), std::string::npos) << written;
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
