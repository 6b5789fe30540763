/*
 * Exercises LocatePlugInLibrary against a fake disk, registry, user interface and script host.
 * Tables vary the cache mode, the folders and ABORTONERROR. Beside the returned path, the tests
 * check what the lookup did on its way: the host calls it made, the log line, the number of folder
 * dialogs and the roots it left in the context. Roots, files and variables persist from case to
 * case, so the loops reset what their cases depend on.
 */
#include "setup/actions/workers/plug_in_library.h"

#include <gtest/gtest.h>

#include "setup/run/testing/setup_run_fixture.h"
#include "setup/text/exceptions.h"
#include "setup/variables/predefined_variables.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

// The last part repeats the TITLE that the fixture sets.
constexpr char kUninstallKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Demo";

class PlugInLibraryTest : public testing::Test {
 protected:
  PlugInLibraryTest() {
    SetReservedVariables(run.ctx);
    SetVariable(run.ctx, "TITLE", "Demo", "Test");
    SetVariable(run.ctx, "ALLUSERS", "TRUE", "Test");
    // Both roots start equal, so a lookup begins in the source folder unless a test sets another
    // media root.
    run.ctx.Prologue.MediaRoot = run.ctx.SourceRoot;
  }

  PlugInLibrary Locate(const std::string& media_folder, const std::string& library) {
    return LocatePlugInLibrary(run.ctx, run.host, media_folder, library);
  }
  // The content does not matter: the lookup only asks whether the file exists.
  void AddFile(const std::string& path) { run.fake.file_system.files[path] = "MZ"; }
  // Records an uninstall command for the product; cache mode 3 takes the installed folder from it.
  void Installed(const std::string& command) {
    run.fake.registry.PutString(platform::RootKey::kLocalMachine, kUninstallKey, "UninstallString",
                                command);
  }

  SetupRunFixture run;
};

TEST_F(PlugInLibraryTest, PathByCacheModeAndMediaFolder) {
  // An empty media_root keeps the root as it was. The rows that do so have no media folder, so the
  // root plays no part in their path.
  struct Case {
    const char* name;
    int cache_mode;
    const char* media_folder;
    const char* library;
    const char* media_root;
    const char* path;
    bool fetched;
  };
  const Case cases[] = {
      {"no media folder: support folder", 0, "", "D:\\dev\\plugins\\sample.dll", "",
       "C:\\TEMP\\qex1\\sample.dll", false},
      {"no media folder, cache mode 2: nothing fetched", 2, "", "sample.dll", "",
       "C:\\TEMP\\qex1\\sample.dll", false},
      {"offline media", 0, "OFFLINE\\", "sample.dll", "C:\\Setup\\data\\",
       "C:\\Setup\\data\\OFFLINE\\sample.dll", false},
      {"media folder without backslash, library below it", 1, "OFFLINE", "plugins\\sample.dll",
       "C:\\Setup\\data\\", "C:\\Setup\\data\\OFFLINE\\plugins\\sample.dll", false},
      {"cache mode 2: fetched into the cache first", 2, "WEB1\\", "sample.dll", "C:\\Cache\\{P}\\",
       "C:\\Cache\\{P}\\WEB1\\sample.dll", true},
      {"cache mode 3, library at hand", 3, "OFFLINE\\", "sample.dll", "C:\\Setup\\data\\",
       "C:\\Setup\\data\\OFFLINE\\sample.dll", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The host keeps its calls from case to case, and the count below is of this case alone.
    run.host.calls.clear();
    run.ctx.Script.CacheMode = c.cache_mode;
    if (*c.media_root) run.ctx.Prologue.MediaRoot = c.media_root;
    // Puts the library where it is expected, so the mode 3 row finds it at once and never turns to
    // the installed folder.
    AddFile(c.path);
    const PlugInLibrary located = Locate(c.media_folder, c.library);
    EXPECT_EQ(located.Path, c.path);
    EXPECT_FALSE(located.EndRun);
    // One call is expected only where media are fetched. The second row shows that mode 2 alone is
    // not enough: without a media folder there is nothing to fetch.
    EXPECT_EQ(run.host.calls.size(), c.fetched ? 1u : 0u);
    if (c.fetched) {
      EXPECT_EQ(run.host.calls[0], std::string("PrepareInstallerCache ") + c.media_folder);
    }
  }
}

TEST_F(PlugInLibraryTest, PathsThatLeaveTheMediaAreRefused) {
  // Mode 2 would fetch the media of an accepted path, so an empty call list proves that the
  // refusal comes first.
  run.ctx.Script.CacheMode = 2;
  run.fake.system_info.windows_nt = false;  // ANSI log lines
  run.ctx.Log.SetPath("C:\\log.txt");
  // The ways out of the media: "..", a drive with and without a backslash, a share and a rooted
  // path, then two of them in the media folder. The second row climbs three levels from
  // OFFLINE\plugins, which is only two deep, and would end above the media root.
  const std::pair<const char*, const char*> cases[] = {
      {"OFFLINE\\", "..\\sample.dll"},
      {"OFFLINE\\", "plugins\\..\\..\\..\\sample.dll"},
      {"OFFLINE\\", "C:\\Windows\\sample.dll"},
      {"OFFLINE\\", "C:sample.dll"},
      {"OFFLINE\\", "\\\\server\\share\\sample.dll"},
      {"OFFLINE\\", "\\sample.dll"},
      {"..\\", "sample.dll"},
      {"D:\\Media\\", "sample.dll"},
  };
  for (const auto& [media_folder, library] : cases) {
    SCOPED_TRACE(std::string(media_folder) + library);
    // The log is a file on the fake disk too, so clearing it makes sure that the line found below
    // comes from this case.
    run.fake.file_system.files.clear();
    const PlugInLibrary located = Locate(media_folder, library);
    EXPECT_EQ(located.Path, "");
    EXPECT_FALSE(located.EndRun);
    // Nothing is fetched for a path that is refused.
    EXPECT_TRUE(run.host.calls.empty());
    EXPECT_NE(run.fake.file_system.files["C:\\log.txt"].find(std::string(library) +
                                                             " of media folder " + media_folder),
              std::string::npos);
  }
}

TEST_F(PlugInLibraryTest, FailedMediaFollowAbortOnError) {
  run.ctx.Script.CacheMode = 2;
  run.ctx.SilentMode = true;
  // Makes the fake host's fetch fail; the rows then differ only in how the two variables stand.
  run.host.cache.media_error = "Unable to download installation data from the web";
  struct Case {
    const char* name;
    bool abort_on_error;
    bool aborted_before;
    bool end_run;
    const char* calls;
  };
  // The first row tries the fetch, rolls back and ends the run. The second tries it and goes on.
  // In the third ABORTEDONERROR is already TRUE, so no call is made, and the run goes on although
  // ABORTONERROR is TRUE as well.
  const Case cases[] = {
      {"abort on error: rolled back, run ends", true, false, true,
       "PrepareInstallerCache WEB1\\|RollbackNative|"},
      {"go on without the media", false, false, false, "PrepareInstallerCache WEB1\\|"},
      {"media given up before: not fetched again", true, true, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    run.host.calls.clear();
    run.host.native.calls.clear();
    UpdateVariable(run.ctx, "ABORTONERROR", c.abort_on_error ? "TRUE" : "FALSE", "Test");
    UpdateVariable(run.ctx, "ABORTEDONERROR", c.aborted_before ? "TRUE" : "FALSE", "Test");
    const PlugInLibrary located = Locate("WEB1\\", "sample.dll");
    EXPECT_EQ(located.EndRun, c.end_run);
    std::string calls;
    for (const std::string& call : run.host.calls) calls += call + "|";
    // The two lists are joined one after the other, so the text shows which calls were made but
    // not their order across the lists.
    for (const std::string& call : run.host.native.calls) calls += call + "|";
    EXPECT_EQ(calls, c.calls);
    // The second row turns the variable from FALSE to TRUE and the third keeps it TRUE; the first
    // ends the run and leaves it FALSE.
    EXPECT_EQ(GetVariable(run.ctx.VariableStore, "ABORTEDONERROR"), c.end_run ? "FALSE" : "TRUE");
  }
}

// The runs below are of a new instance: its product code is another than the script's own, which
// names the media marker.
constexpr char kInstanceProductCode[] = "{99999999-AAAA-BBBB-CCCC-000000000002}";

TEST_F(PlugInLibraryTest, CacheMode3LooksInTheInstalledFolder) {
  run.ctx.Script.CacheMode = 3;
  run.ctx.Script.ProductCode = kInstanceProductCode;
  run.ctx.SilentMode = true;
  // The last row ends in a refusal, because the run is silent; with TRUE here it would raise
  // instead of returning the missing path.
  UpdateVariable(run.ctx, "ABORTONERROR", "FALSE", "Test");
  // Here placed is where the library lies and path is what the lookup returns; root is expected in
  // both the source root and the media root afterwards.
  struct Case {
    const char* name;
    const char* uninstall_command;
    const char* folder_override;
    bool marker_at_source;
    const char* placed;
    const char* path;
    const char* root;
  };
  const Case cases[] = {
      {"the uninstall command's folder", "\"C:\\Cache\\{P}\\setup.exe\" /remove", "", false,
       "C:\\Cache\\{P}\\OFFLINE\\sample.dll", "C:\\Cache\\{P}\\OFFLINE\\sample.dll",
       "C:\\Cache\\{P}\\"},
      {"the /p= folder over it", "\"C:\\Cache\\{P}\\setup.exe\"", "E:\\Media", false,
       "E:\\Media\\OFFLINE\\sample.dll", "E:\\Media\\OFFLINE\\sample.dll", "E:\\Media\\"},
      // The sources hold the marker: they stay, and the library is missing there.
      {"the sources hold the marker", "\"C:\\Cache\\{P}\\setup.exe\"", "", true,
       "C:\\Cache\\{P}\\OFFLINE\\sample.dll", "C:\\Setup\\data\\OFFLINE\\sample.dll",
       "C:\\Setup\\data\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    run.fake.file_system.files.clear();
    // The lookup moves both roots, so each case puts them back before it starts.
    run.ctx.SourceRoot = "C:\\Setup\\data\\";
    run.ctx.Prologue.MediaRoot = "C:\\Setup\\data\\";
    run.ctx.FolderOverride = c.folder_override;
    Installed(c.uninstall_command);
    if (c.marker_at_source) AddFile(std::string("C:\\Setup\\data\\") + kProductCode);
    AddFile(c.placed);
    // A neighbour in the media folder shows that the lookup wants the library itself, not just its
    // folder.
    AddFile("C:\\Setup\\data\\OFFLINE\\other.dll");
    const PlugInLibrary located = Locate("OFFLINE\\", "sample.dll");
    EXPECT_EQ(located.Path, c.path);
    EXPECT_EQ(run.ctx.SourceRoot, c.root);
    EXPECT_EQ(run.ctx.Prologue.MediaRoot, c.root);
  }
}

TEST_F(PlugInLibraryTest, CacheMode3AsksUntilTheFolderHoldsTheMarkerAndTheLibrary) {
  run.ctx.Script.CacheMode = 3;
  run.ctx.Script.ProductCode = kInstanceProductCode;
  AddFile(std::string("E:\\Wrong\\") + kInstanceProductCode);
  // The first folder has no marker (only a file named by the instance's product code); the second
  // has it in data\ but not the library; the third holds both.
  AddFile(std::string("E:\\Old\\data\\") + kProductCode);
  AddFile(std::string("E:\\Media\\") + kProductCode);
  AddFile("E:\\Media\\OFFLINE\\sample.dll");
  // E:\Wrong fails and the dialog opens again within the same question. E:\Old gives the root
  // E:\Old\data\, where the library is missing, so a second question is asked and E:\Media answers
  // it.
  run.fake.ui.picked_folders = {"E:\\Wrong", "E:\\Old", "E:\\Media"};
  const PlugInLibrary located = Locate("OFFLINE\\", "sample.dll");
  EXPECT_EQ(located.Path, "E:\\Media\\OFFLINE\\sample.dll");
  EXPECT_EQ(run.fake.ui.browse_count, 3);
  EXPECT_EQ(run.fake.ui.browse_title,
            "Please locate your original setup sources to continue operation");
  EXPECT_EQ(run.ctx.SourceRoot, "E:\\Media\\");
  // The progress display is paused around each round of questions: one until a folder with the
  // marker was picked, one more when that folder lacked the library.
  EXPECT_EQ(run.host.calls,
            (std::vector<std::string>{"SetProgressPause pause", "SetProgressPause resume",
                                      "SetProgressPause pause", "SetProgressPause resume"}));
}

TEST_F(PlugInLibraryTest, CacheMode3RefusalRaisesOnlyUnderAbortOnError) {
  run.ctx.Script.CacheMode = 3;
  run.ctx.SilentMode = true;
  UpdateVariable(run.ctx, "ABORTONERROR", "FALSE", "Test");
  const PlugInLibrary located = Locate("OFFLINE\\", "sample.dll");
  // No installed product is recorded, so the root becomes empty and the path is just the media
  // folder and the library.
  EXPECT_EQ(located.Path, "OFFLINE\\sample.dll");
  EXPECT_FALSE(located.EndRun);
  UpdateVariable(run.ctx, "ABORTONERROR", "TRUE", "Test");
  try {
    Locate("OFFLINE\\", "sample.dll");
    // Reached only when nothing was thrown; without it the test would pass in that case.
    ADD_FAILURE() << "no exception";
  } catch (const Exception& error) {
    EXPECT_STREQ(error.what(),
                 "Original setup sources required to complete operation, sources not found");
  }
  // Silent runs never ask.
  EXPECT_EQ(run.fake.ui.browse_count, 0);
}

}  // namespace
}  // namespace qex
