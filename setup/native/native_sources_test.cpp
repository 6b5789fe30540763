/*
 * Runs the source search against a fake file system and a fake folder dialog: cases that need no
 * question, a search that goes on until a folder holds the marker, and failure by cancel or in a
 * silent run. The fixture starts in maintenance with no marker on disk, so a test that changes
 * nothing ends up at the folder question.
 */
#include "setup/native/native_sources.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

constexpr char kProductCode[] = "{11111111-2222-3333-4444-555555555555}";

class NativeSourcesTest : public ::testing::Test {
 protected:
  NativeSourcesTest() {
    ctx.Script.ProductCode = kProductCode;
    ctx.MediaMarker = kProductCode;
    ctx.SourceRoot = "C:\\Cache\\data\\";
    ctx.Prologue.MediaRoot = ctx.SourceRoot;
    ctx.DialogWindowHandle = 77;
    SetVariable(ctx, "MAINTENANCE", "TRUE", "Test");
    SetVariable(ctx, "LASTERROR", "", "Test");
  }
  // The folder must end in a backslash, since the marker's name is appended as it is.
  void PutMarker(const std::string& folder) { fake.file_system.files[folder + kProductCode] = ""; }

  // Must stay declared before ctx, which is built from its seams; members are initialized in order
  // of declaration.
  platform::FakePlatform fake;
  RunContext ctx{fake.Seams()};
};

TEST_F(NativeSourcesTest, NoQuestionWhenTheSourcesNeedNoSearch) {
  struct Case {
    const char* maintenance;
    int cache_mode;
    bool marker;
  };
  // Each row meets just one of the three conditions that make a search needless. The marker row
  // comes last because its file stays on the fake disk and would satisfy later rows too.
  for (const Case& c : {Case{"FALSE", 0, false}, Case{"TRUE", 2, false}, Case{"TRUE", 0, true}}) {
    SetVariable(ctx, "MAINTENANCE", c.maintenance, "Test");
    ctx.Script.CacheMode = c.cache_mode;
    if (c.marker) PutMarker(ctx.SourceRoot);
    EXPECT_TRUE(AcquireNativeSources(ctx)) << c.maintenance << c.cache_mode;
  }
  EXPECT_EQ(fake.ui.browse_count, 0);
  EXPECT_EQ(ctx.SourceRoot, "C:\\Cache\\data\\");
}

TEST_F(NativeSourcesTest, AsksUntilAFolderHoldsTheMarker) {
  // A new instance: the marker keeps the script's own product code.
  ctx.Script.ProductCode = "{99999999-AAAA-BBBB-CCCC-000000000002}";
  // A decoy: this file bears the script's current product code, not the marker, so the first
  // folder must be refused and a second question asked.
  fake.file_system.files[std::string("D:\\Elsewhere\\") + ctx.Script.ProductCode] = "";
  PutMarker("D:\\Setup\\data\\");
  fake.ui.picked_folders = {std::string("D:\\Elsewhere"), std::string("D:\\Setup")};
  EXPECT_TRUE(AcquireNativeSources(ctx));
  EXPECT_EQ(fake.ui.browse_count, 2);
  EXPECT_EQ(fake.ui.browse_title,
            "Please locate your original setup sources to continue operation");
  EXPECT_EQ(fake.ui.browse_owner, 77u);
  // The "data\" subfolder held the marker.
  EXPECT_EQ(ctx.SourceRoot, "D:\\Setup\\data\\");
  EXPECT_EQ(ctx.Prologue.MediaRoot, "D:\\Setup\\data\\");
  EXPECT_EQ(GetVariable(ctx.VariableStore, "LASTERROR"), "");

  // Here the marker lies in the picked folder itself, and a drive root that already ends in a
  // backslash must not gain another.
  PutMarker("E:\\");
  ctx.SourceRoot = "C:\\Cache\\data\\";
  fake.ui.picked_folders = {std::string("E:\\")};
  EXPECT_TRUE(AcquireNativeSources(ctx));
  EXPECT_EQ(ctx.SourceRoot, "E:\\");
}

TEST_F(NativeSourcesTest, CancelOrSilentRunFailsWithTheReason) {
  // The fake has been given no folder to pick, so its one question ends as a cancel.
  EXPECT_FALSE(AcquireNativeSources(ctx));
  EXPECT_EQ(fake.ui.browse_count, 1);
  EXPECT_EQ(GetVariable(ctx.VariableStore, "LASTERROR"),
            "Original setup sources required to complete operation, sources not found");
  EXPECT_EQ(ctx.SourceRoot, "C:\\Cache\\data\\");

  ctx.SilentMode = true;
  // A folder with the marker is ready to be picked, yet the silent run must fail without asking:
  // the count stays at 1 from the call above.
  fake.ui.picked_folder = "D:\\Setup";
  PutMarker("D:\\Setup\\");
  EXPECT_FALSE(AcquireNativeSources(ctx));
  EXPECT_EQ(fake.ui.browse_count, 1);
}

}  // namespace
}  // namespace qex
