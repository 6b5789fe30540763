/*
 * Runs StubMain from end to end on fake platform services and compares what it leaves behind: the
 * calls on the windows, the calls on the host, the debug log and the fake files. StubRun prepares
 * a working setup, a test changes what its case needs, and RunIt then goes through the whole
 * start-up. Checks on the support folder's content sit in a hook that runs inside RunScript,
 * because a normal end deletes that folder. The cases differ mainly in the exit code and in
 * whether the folder is removed.
 */
#include "setup/startup/stub_main.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/error_codes.h"
#include "setup/debug_log/debug_log.h"
#include "setup/run/process_exit.h"
#include "setup/run/testing/setup_run_fixture.h"
#include "setup/script/testing/pe_image.h"
#include "setup/text/exceptions.h"
#include "tools/packer/setup_source.h"

namespace qex {
namespace {

// Statement indexes count from 0: welcome is 0, the dialog flagged C is 1, Set Variable is 2 and
// finish is 3. Preloading therefore uses the keys 0 and 3, and the tests depend on this order.
constexpr char kSource[] = R"([product]
code = {11111111-2222-3333-4444-555555555555}
title = Stub

[statements]
Display Dialog
  |welcome
Display Dialog
  flag = C
  |skipped
Set Variable
  |A
  |1
Display Dialog
  |finish
)";

// Writes the calls that StubMain makes into one list, so a test can compare their order as well as
// their arguments.
class RecordingStartupUi : public StartupUi {
 public:
  std::string ShowStartupForms(const std::string& splash_bitmap, const std::string& caption,
                               const std::string& text, const std::string& logo_file) override {
    // The `text` argument is left out of the record; a changed preparing message would not show up
    // in these tests.
    calls.push_back("Show [" + splash_bitmap + "] " + caption + " / " + logo_file);
    return show_problem;
  }
  std::string ReloadLogo(const std::string& logo_file) override {
    calls.push_back("Logo " + logo_file);
    return reload_problem;
  }
  void SetStartupProgress(int maximum, int position) override {
    calls.push_back("Progress " + std::to_string(maximum) + " " + std::to_string(position));
  }
  void StepStartupProgress() override { calls.push_back("Step"); }
  void CloseStartupForms() override { calls.push_back("Close"); }
  void ShowError(const std::string& text, const std::string& caption, bool owned) override {
    calls.push_back(std::string(owned ? "Owned error " : "Error ") + text + " | " + caption);
  }
  std::optional<int> ChooseLanguage(const std::vector<std::string>&, int,
                                    const LanguageChooserTexts&) override {
    return std::nullopt;
  }

  std::vector<std::string> calls;
  // Problems to hand back from ShowStartupForms and ReloadLogo; empty means that the logo was
  // shown.
  std::string show_problem;
  std::string reload_problem;
};

// Records the host calls and keeps a reference to the run's context, so that it can read the
// context in the middle of a run.
class RecordingStubHost : public StubHost {
 public:
  explicit RecordingStubHost(RunContext& ctx) : ctx_(ctx) {}
  bool ExtractArchive(const std::string& archive, const std::string& folder,
                      std::string& error_text) override {
    calls.push_back("Extract " + archive + " -> " + folder);
    // Filled in on success too; StubMain logs the text when the extraction returns false.
    error_text = "#1003";
    return extract_ok;
  }
  void InitDialogs(const std::string& support_folder) override {
    calls.push_back("InitDialogs " + support_folder);
  }
  void LoadDialog(const std::string& key, const std::string& file) override {
    calls.push_back("LoadDialog " + key + " " + file);
  }
  void RunScript(const std::string& msi_path) override {
    calls.push_back("RunScript " + msi_path);
    // Taken here because StubMain deletes the support folder after this call returns.
    support_folder_during_run = ctx_.SupportFolder;
    // The hook lets a test set an exit code, check files or throw from inside the script run.
    // Without one, the run does nothing.
    if (run) run();
  }

  bool extract_ok = true;
  std::function<void()> run;
  std::string support_folder_during_run;
  std::vector<std::string> calls;

 private:
  RunContext& ctx_;
};

// A packed setup C:\\Setup\\setup.exe with its archive and package, started with a debug log.
struct StubRun : SetupRunFixture {
  StubRun() {
    ctx.SupportFolder.clear();
    image = PeHeaders({{0x200, 0x200}});
    // Pads the image to 0x200 + 0x200 = 0x400 bytes, the size its headers describe. Bytes added
    // after that point count as appended data, which is where the packed script goes.
    image.resize(0x400, '\0');
    Files()["C:\\Setup\\setup.exe"] = image + packer::PackSetupSource(kSource, "stub.qxs");
    Files()["C:\\Setup\\setup.res"] = "7z";
    Files()["C:\\Setup\\setup.msi"] = "package";
    fake.processes.command_line = "\"C:\\Setup\\setup.exe\" /l=C:\\Logs\\run.log";
  }

  std::map<std::string, std::string>& Files() { return fake.file_system.files; }
  int32_t RunIt() { return StubMain(ctx, ui, stub); }
  std::vector<std::string> LogLines() {
    std::string text;
    // The key is lower-case because the parser lower-cases the value of "/l=", while the map of
    // fake files tells upper and lower case apart.
    const std::string& bytes = Files()["c:\\logs\\run.log"];
    // The log stores two bytes for a character; the first of each pair is enough for the ASCII
    // text compared here.
    for (size_t i = 0; i < bytes.size(); i += 2) text.push_back(bytes[i]);
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
      size_t end = text.find("\r\n", start);
      lines.push_back(text.substr(start, end - start));
      // Steps over the two characters of the line end, which the log has to write after its last
      // line as well.
      start = end + 2;
    }
    return lines;
  }
  bool TempFilesLeft() {
    for (const auto& [path, bytes] : Files()) {
      // Looks for step files such as the script copy or the language file. Files in qex2 do not
      // count, since that is the support folder, which some endings keep on purpose.
      if (path.starts_with("C:\\TEMP\\") && path.find("\\qex2\\") == std::string::npos) {
        return true;
      }
    }
    return false;
  }

  std::string image;
  RecordingStartupUi ui;
  RecordingStubHost stub{ctx};
};

// Being a StubRun itself, the fixture gives a test one ready setup; a test that needs several
// independent runs creates further StubRun objects.
class StubMainTest : public ::testing::Test, public StubRun {};

TEST_F(StubMainTest, RunsTheScriptAndRemovesTheSupportFolder) {
  // The code set by the script run becomes the result of StubMain, which falls back to 0 when none
  // was set.
  stub.run = [this] { ctx.ExitCode = 7; };
  EXPECT_EQ(RunIt(), 7);
  // The folder qex1 already exists, so the unique name moves on to qex2.
  EXPECT_EQ(stub.support_folder_during_run, "C:\\TEMP\\qex2\\");
  EXPECT_EQ(stub.calls,
            (std::vector<std::string>{
                "Extract C:\\Setup\\setup.res -> C:\\TEMP\\qex2\\", "InitDialogs C:\\TEMP\\qex2\\",
                "LoadDialog 0 C:\\TEMP\\qex2\\welcome.wzd",
                "LoadDialog 3 C:\\TEMP\\qex2\\finish.wzd", "RunScript C:\\TEMP\\qex2\\setup.msi"}));
  // The brackets are empty because no setup.bmp lies beside the program. The bar's maximum of 2 is
  // the number of preloaded dialogs, followed by one step for each. The forms close before the
  // script runs.
  EXPECT_EQ(ui.calls,
            (std::vector<std::string>{"Show [] Kestrova Wizard / C:\\TEMP\\qex2\\kestrova.png",
                                      "Logo C:\\TEMP\\qex2\\kestrova.png", "Progress 2 1", "Step",
                                      "Step", "Close"}));
  // Opening and closing marks pair up on a normal end. An ending that breaks off leaves its last
  // mark open, which the later tests use to tell where it stopped.
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"<Kestrova>",
                                                  "    <SupportDir>",
                                                  "    </SupportDir>",
                                                  "  <SetupSplash>",
                                                  "    <StubSize>",
                                                  "    </StubSize>",
                                                  "    <StubData>",
                                                  "    </StubData>",
                                                  "    <GlobalLists>",
                                                  "    </GlobalLists>",
                                                  "    <ExtractArchive>",
                                                  "    </ExtractArchive>",
                                                  "    <ResourcePath>",
                                                  "    </ResourcePath>",
                                                  "    <Dialogs>",
                                                  "    </Dialogs>",
                                                  "  </SetupSplash>",
                                                  "  <RunScript>",
                                                  "  </RunScript>",
                                                  "  <Free>",
                                                  "  </Free>",
                                                  "  <CachedSupportDir>",
                                                  "  </CachedSupportDir>",
                                                  "</Kestrova>"}));
  EXPECT_FALSE(fake.file_system.folders.contains("C:\\TEMP\\qex2"));
  EXPECT_TRUE(fake.file_system.folders.contains("C:\\TEMP\\qex1"));
  // The copy of the script is gone as well, removed when its step ended and not along with the
  // support folder.
  EXPECT_FALSE(TempFilesLeft());
  EXPECT_EQ(ctx.SourceRoot, "C:\\Setup\\data\\");
  EXPECT_TRUE(fake.file_system.folders.contains("C:\\Users\\ann\\AppData\\Local\\Ostwick"));
  EXPECT_EQ(ctx.DebugLogName, "c:\\logs\\run.log");
}

TEST_F(StubMainTest, PackageFilesAreCopiedIntoTheSupportFolder) {
  Files()["C:\\Setup\\setup.msp"] = "patch";
  // A read-only source must not give a read-only copy: CopyPackageFile sets the attributes of the
  // target to normal after copying.
  fake.file_system.file_attributes["C:\\Setup\\setup.msi"] = platform::kFileAttributeReadOnly;
  stub.run = [this] {
    EXPECT_EQ(Files()["C:\\TEMP\\qex2\\setup.msi"], "package");
    EXPECT_EQ(Files()["C:\\TEMP\\qex2\\setup.msp"], "patch");
    EXPECT_EQ(*fake.file_system.Attributes("C:\\TEMP\\qex2\\setup.msi"),
              platform::kFileAttributeNormal);
  };
  EXPECT_EQ(RunIt(), 0);
}

// These endings return from inside the try block and so bypass RemoveSupportFolder. The folder
// stays, and the log stops without its closing marks.
TEST_F(StubMainTest, EarlyEndsKeepTheSupportFolder) {
  struct Case {
    const char* name;
    std::function<void(StubRun&)> arrange;
    int32_t code;
    const char* box;
    const char* last_log_line;
  } cases[] = {
      {"no script", [](StubRun& t) { t.Files()["C:\\Setup\\setup.exe"] = t.image; }, 13,
       "Owned error For internal use only | Kestrova Wizard", "    <StubSize>"},
      {"file shorter than its image",
       [](StubRun& t) { t.Files()["C:\\Setup\\setup.exe"] = t.image.substr(0, 0x300); }, 13,
       "Owned error For internal use only | Kestrova Wizard", "    <StubSize>"},
      {"no archive", [](StubRun& t) { t.Files().erase("C:\\Setup\\setup.res"); }, 14,
       "Owned error Setup resource not found | Kestrova Wizard", "    <ExtractArchive>"},
      {"extraction fails", [](StubRun& t) { t.stub.extract_ok = false; }, 15,
       "Owned error Setup resource decompression failure | Kestrova Wizard", "    #1003"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new run for each case keeps files, calls and log lines of one case out of the next.
    StubRun t;
    c.arrange(t);
    EXPECT_EQ(t.RunIt(), c.code);
    // The error box is the last call on the windows: the forms are not closed first, so the
    // progress form can own the box.
    EXPECT_EQ(t.ui.calls.back(), c.box);
    EXPECT_EQ(t.LogLines().back(), c.last_log_line);
    EXPECT_TRUE(t.fake.file_system.folders.contains("C:\\TEMP\\qex2"));
    // Without a script, no copy has been created yet; in the later cases the copy was deleted
    // before the archive was looked at.
    EXPECT_FALSE(t.TempFilesLeft());
  }
}

TEST_F(StubMainTest, SilentAndUpdateShowNoFormsYetPreloadDialogs) {
  for (const char* line : {"setup.exe /S", "setup.exe -qn", "setup.exe /update"}) {
    SCOPED_TRACE(line);
    StubRun t;
    t.fake.processes.command_line = line;
    EXPECT_EQ(t.RunIt(), 0);
    EXPECT_TRUE(t.ui.calls.empty());
    // Call 0 is the extraction, so call 1 shows that the dialogs are prepared even when no
    // progress form exists.
    EXPECT_EQ(t.stub.calls[1], "InitDialogs C:\\TEMP\\qex2\\");
  }
  // In silent mode a start-up error is reported through the exit code alone, without a box.
  StubRun silent;
  silent.fake.processes.command_line = "setup.exe /s";
  silent.Files()["C:\\Setup\\setup.exe"] = silent.image;
  EXPECT_EQ(silent.RunIt(), 13);
  EXPECT_TRUE(silent.ui.calls.empty());
}

TEST_F(StubMainTest, SplashPictureAndCommandLine) {
  Files()["C:\\Setup\\setup.bmp"] = "BM";
  fake.processes.command_line = "\"C:\\Setup\\setup.exe\" /g=\\\\Srv\\Gpo\\ Name=Some Value";
  stub.run = [this] {
    EXPECT_EQ(ctx.CommandLineText, "/g=\\\\Srv\\Gpo\\ Name=Some Value");
    EXPECT_EQ(ctx.GroupPolicyPath, "\\\\srv\\gpo\\");
    // The unquoted blank splits the argument into "Name=Some" and "Value"; the second holds no "="
    // and is dropped. The raw text in CommandLineText still has both, with its letter case kept.
    EXPECT_EQ(ctx.CommandLineProperties, (std::vector<std::string>{"NAME", "Some"}));
  };
  EXPECT_EQ(RunIt(), 0);
  EXPECT_EQ(ui.calls.front(),
            "Show [C:\\Setup\\setup.bmp] Kestrova Wizard / C:\\TEMP\\qex2\\kestrova.png");
}

TEST_F(StubMainTest, LogoProblemsAreLoggedAndTheStartUpGoesOn) {
  ui.show_problem = "Unable to write the logo C:\\TEMP\\qex2\\kestrova.png";
  ui.reload_problem = "The logo C:\\TEMP\\qex2\\kestrova.png is damaged";
  EXPECT_EQ(RunIt(), 0);
  const std::vector<std::string> lines = LogLines();
  // Searching for three neighbouring lines fixes the place of the message: after the splash begins
  // and before the script is read.
  const std::vector<std::string> expected = {"  <SetupSplash>",
                                             "    Unable to write the logo "
                                             "C:\\TEMP\\qex2\\kestrova.png",
                                             "    <StubSize>"};
  EXPECT_NE(std::search(lines.begin(), lines.end(), expected.begin(), expected.end()), lines.end());
  // The second problem belongs between the extraction and the package copies, because the logo is
  // loaded again once the archive has been unpacked.
  const std::vector<std::string> reloaded = {"    </ExtractArchive>",
                                             "    The logo C:\\TEMP\\qex2\\kestrova.png is damaged",
                                             "    <ResourcePath>"};
  EXPECT_NE(std::search(lines.begin(), lines.end(), reloaded.begin(), reloaded.end()), lines.end());
  EXPECT_EQ(stub.calls.back(), "RunScript C:\\TEMP\\qex2\\setup.msi");
}

// An exception is handled inside StubMain, which then carries on to the normal clean-up. That is
// why the folder disappears and the log is closed, unlike after an early end.
TEST_F(StubMainTest, RuntimeErrorsEndWithElevenAndRemoveTheSupportFolder) {
  stub.run = [] { throw EReadError("broken"); };
  EXPECT_EQ(RunIt(), 11);
  // The box has no owner, since the handler closes the forms before showing it.
  EXPECT_EQ(ui.calls.back(), "Error Runtime error in install: broken | Kestrova Wizard");
  EXPECT_FALSE(fake.file_system.folders.contains("C:\\TEMP\\qex2"));
  EXPECT_EQ(LogLines().back(), "</Kestrova>");

  StubRun garbage;
  // Appended bytes that are not a script get past the check for an empty appendix, so the failure
  // comes from reading them: code 11 instead of 13. The copy is still deleted while the exception
  // unwinds.
  garbage.Files()["C:\\Setup\\setup.exe"] = garbage.image + "not a script";
  EXPECT_EQ(garbage.RunIt(), 11);
  EXPECT_FALSE(garbage.TempFilesLeft());
}

// Before the support folder: the failure still reaches the debug log, and the user unless silent.
TEST_F(StubMainTest, LanguageFileThatCannotBeMadeIsARuntimeError) {
  for (const bool silent : {false, true}) {
    SCOPED_TRACE(silent);
    StubRun run;
    // The library merely has to exist: the temporary file is created before its appended data is
    // read.
    run.Files()["C:\\Setup\\qex.lib"] = run.image;
    if (silent) run.fake.processes.command_line += " /s";
    // Refuses lang1.loc to lang1000.loc, so that no free name can be created.
    for (int n = 1; n <= 1000; ++n) {
      run.fake.file_system.create_errors["C:\\TEMP\\lang" + std::to_string(n) + ".loc"] = {
          platform::kErrorAccessDenied};
    }
    EXPECT_EQ(run.RunIt(), 11);
    // There is no SupportDir mark, as the failure comes before that step. The clean-up marks still
    // appear, with the support folder's path empty at that point.
    const std::vector<std::string> expected = {
        "<Kestrova>", "    Unable to create C:\\TEMP\\lang<N>.loc (error 5)",
        "  <CachedSupportDir>", "  </CachedSupportDir>", "</Kestrova>"};
    EXPECT_EQ(run.LogLines(), expected);
    const std::vector<std::string> boxes = {
        "Close",
        "Error Runtime error in install: Unable to create C:\\TEMP\\lang<N>.loc (error 5) | "
        "Kestrova Wizard"};
    // The handler calls CloseStartupForms even though no forms were shown, so an implementation
    // has to accept that call.
    EXPECT_EQ(run.ui.calls, silent ? std::vector<std::string>{"Close"} : boxes);
    EXPECT_TRUE(run.stub.calls.empty());
  }
}

// EProcessExit has its own handler, which returns the code at once. Neither the clean-up nor the
// closing log marks follow, and no error box is shown.
TEST_F(StubMainTest, ProcessExitInsideTheRunKeepsTheSupportFolder) {
  stub.run = [] { throw EProcessExit{314}; };
  EXPECT_EQ(RunIt(), 314);
  EXPECT_TRUE(fake.file_system.folders.contains("C:\\TEMP\\qex2"));
  EXPECT_EQ(LogLines().back(), "  <RunScript>");
}

TEST_F(StubMainTest, TwoSetupsTakeTheirOwnSupportFolders) {
  StubRun other;
  EXPECT_EQ(RunIt(), 0);
  // The first run removed its own qex2. Creating qex2 and qex3 again imitates folders held by
  // other setups, which leaves qex4 as the next free name.
  fake.file_system.CreateFolderTree("C:\\TEMP\\qex2");
  fake.file_system.CreateFolderTree("C:\\TEMP\\qex3");
  stub.run = [this] { EXPECT_EQ(ctx.SupportFolder, "C:\\TEMP\\qex4\\"); };
  EXPECT_EQ(RunIt(), 0);
}

TEST_F(StubMainTest, LanguageFileAppendedToTheArchiveLibrary) {
  std::string lines;
  for (int i = 1; i <= MessageTable::kBlockLines; ++i) {
    lines += i == 23 ? "Assistent\r\n" : "x\r\n";
  }
  // The texts follow the library's image just as the script follows the program's.
  Files()["C:\\Setup\\qex.lib"] = image + lines;
  EXPECT_EQ(RunIt(), 0);
  EXPECT_EQ(ctx.Messages.Text(Msg::kKestrovaWizard), "Assistent");
  EXPECT_FALSE(TempFilesLeft());
}

TEST_F(StubMainTest, OperatingSystemValues) {
  // Version 6.1 takes the branch for Windows 7 and later, which names its key after the program's
  // file name without the folder.
  fake.system_info.version = {6, 1};
  EXPECT_EQ(RunIt(), 0);
  EXPECT_TRUE(
      fake.registry.Get(platform::RootKey::kClassesRoot, "Applications\\setup.exe", "IsHostApp"));
  StubRun vista;
  vista.fake.system_info.version = {6, 0};
  EXPECT_EQ(vista.RunIt(), 0);
  // On 6.0 the full program path is the name of the value, not part of the key.
  auto value = vista.fake.registry.Get(
      platform::RootKey::kCurrentUser,
      "Software\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Compatibility "
      "Assistant\\Persisted",
      "C:\\Setup\\setup.exe");
  // Must stop the test when the value is missing, because the next line dereferences it.
  ASSERT_TRUE(value);
  EXPECT_EQ(value->type, platform::kRegDword);
}

}  // namespace
}  // namespace qex
