/*
 * Runs the packed setup program as a real process and checks how it starts and ends: its exit
 * code, its debug log and whether its support folder remains in the temporary folder. Most tests
 * pack kRunSource and vary one condition, such as the resource archive, a command line property or
 * an addition to the script. Each test has a SetupFolder of its own, so leftovers found there come
 * from its own runs. The exit codes 7 and 42 come from the script, the others from the setup
 * program itself.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>

#include "platform/win32/win32_file_system.h"
#include "setup/dialogs/host/win32/window_finder.h"
#include "tests/e2e/setup_folder.h"

namespace qex::e2e {
namespace {

// Ends with 42 when TARGETDIR is C:\Given and with 7 otherwise, so the exit code tells which
// branch ran. The text ends with a line break inside [statements], which lets tests append further
// statements or a new section.
constexpr char kRunSource[] = R"([product]
code = {11111111-2222-3333-4444-555555555555}
title = E2E Setup
package code = {AAAAAAAA-2222-3333-4444-555555555555}
version = 1.0
language = English

[statements]
Display Dialog
  |welcome
  |
  |
  |
If
  |TARGETDIR
  |0
  |C:\Given
  |
Terminate with Exit Code
  |42
End
Terminate with Exit Code
  |7
)";

// The entire log of a run that finds no script. It is compared as a whole, so one more or one
// missing line fails the test; the outer tags stay unclosed because the run stops there.
const std::vector<std::string> kStartTags = {"<Kestrova>", "    <SupportDir>", "    </SupportDir>",
                                             "  <SetupSplash>", "    <StubSize>"};

bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(SetupRunTest, ProgramWithoutScriptEndsWithThirteen) {
  SetupFolder setup("e2e_no_script");
  setup.Pack();
  EXPECT_EQ(setup.Run(), 13u);
  EXPECT_EQ(setup.LogLines(), kStartTags);
  // The support folder is left behind after this early end, unlike after a complete run.
  EXPECT_EQ(setup.TempEntries(), std::vector<std::string>{"qex1"});
}

TEST(SetupRunTest, WithoutSilentModeTheErrorBoxWaitsForTheUser) {
  SetupFolder setup("e2e_box");
  setup.Pack();
  void* process = setup.Start("", false);
  HWND box = nullptr;
  // Polls for up to ten seconds (500 times 20 ms), since the box appears some time after the
  // process starts.
  for (int i = 0; i < 500 && box == nullptr; ++i) {
    box = FindVisibleProcessWindow(GetProcessId(process), "#32770", "Kestrova Wizard");
    if (box == nullptr) Sleep(20);
  }
  ASSERT_NE(box, nullptr);
  char text[64] = {};
  GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
  EXPECT_STREQ(text, "For internal use only");
  // A zero timeout only asks for the state: the process must still be running, held by the box.
  EXPECT_EQ(WaitForSingleObject(process, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  // Has the effect of pressing OK. It is posted, so the test does not block on the other process;
  // the exit code is then the same 13 as in silent mode.
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(SetupFolder::Wait(process), 13u);
}

TEST(SetupRunTest, ResourceArchiveMissingOrCorruptKeepsTheSupportFolder) {
  struct Case {
    // The archive decides how far extraction gets: none ends with 14 and <ExtractArchive> as the
    // last line, a corrupt one with 15. For the latter, last_tag is null and the last line is not
    // checked.
    const char* archive;  // null: none
    unsigned long code;
    const char* last_tag;
  } cases[] = {
      {nullptr, 14, "    <ExtractArchive>"},
      {"corrupt.res", 15, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    SetupFolder setup("e2e_resource");
    setup.Pack(kRunSource);
    if (c.archive) setup.AddResource(c.archive);
    EXPECT_EQ(setup.Run(), c.code);
    std::vector<std::string> log = setup.LogLines();
    // Guards the fixed indexes 9 and 10 below; a shorter log ends the test here instead of reading
    // past its end.
    ASSERT_GE(log.size(), 11u);
    EXPECT_EQ(log[9], "    </GlobalLists>");
    EXPECT_EQ(log[10], "    <ExtractArchive>");
    if (c.last_tag) {
      EXPECT_EQ(log.back(), c.last_tag);
    }
    EXPECT_EQ(setup.TempEntries(), std::vector<std::string>{"qex1"});
  }
}

TEST(SetupRunTest, CompleteStartRemovesTheSupportFolder) {
  SetupFolder setup("e2e_complete");
  setup.Pack(kRunSource);
  setup.AddResource("good.res");
  // TARGETDIR is not given on the command line, so the If block is skipped and the last statement
  // ends the setup with 7.
  EXPECT_EQ(setup.Run(), 7u);
  const std::vector<std::string> log = setup.LogLines();
  const std::vector<std::string> expected_order = {"    </ExtractArchive>",
                                                   "    <ResourcePath>",
                                                   "    </ResourcePath>",
                                                   "    <Dialogs>",
                                                   "    </Dialogs>",
                                                   "  </SetupSplash>",
                                                   "  <RunScript>",
                                                   "    <Variables>",
                                                   "    <CompileScript>",
                                                   "    <BootStrap>",
                                                   "    <quib>",
                                                   "  </RunScript>",
                                                   "  <Free>",
                                                   "  </Free>",
                                                   "  <CachedSupportDir>",
                                                   "  </CachedSupportDir>",
                                                   "</Kestrova>"};
  auto at = log.begin();
  for (const std::string& tag : expected_order) {
    // Each search starts at the previous match, so the tags must appear in this order while other
    // lines may lie between them. Once one is missing, the position stays at the end and the later
    // tags are reported too; the first report is the one to look at.
    at = std::find(at, log.end(), tag);
    EXPECT_NE(at, log.end()) << tag;
  }
  EXPECT_TRUE(setup.TempEntries().empty());
}

TEST(SetupRunTest, CommandLinePropertyReachesTheScript) {
  SetupFolder setup("e2e_property");
  setup.Pack(kRunSource);
  setup.AddResource("good.res");
  // The same script ends with 7 without the property, so 42 shows that the value reached the If
  // statement.
  EXPECT_EQ(setup.Run("TARGETDIR=C:\\Given"), 42u);
}

TEST(SetupRunTest, RejectedScriptEndsWith314AndKeepsTheSupportFolder) {
  SetupFolder setup("e2e_rejected");
  // An End without its If (a Display Dialog without a name would already fail its preload).
  setup.Pack(std::string(kRunSource) + "End\n");
  setup.AddResource("good.res");
  // The script is refused before any of its statements can set the exit code, so neither 7 nor 42
  // appears.
  EXPECT_EQ(setup.Run(), 314u);
  const std::vector<std::string> log = setup.LogLines();
  EXPECT_EQ(log.back(), "    IF conditional closed outside of LOOP scope");
  EXPECT_EQ(setup.TempEntries(), std::vector<std::string>{"qex1"});
}

TEST(SetupRunTest, DamagedScriptIsARuntimeError) {
  SetupFolder setup("e2e_damaged");
  setup.Pack();
  {
    // A script cut short after its first item.
    std::string bytes = "Display Dialog\r\n$\r\n";
    // The bytes are appended raw to the bare program, bypassing the packer, which would produce a
    // complete script. FILE_APPEND_DATA places the write at the end of the file.
    HANDLE file = CreateFileA((setup.path() + "setup.exe").c_str(), FILE_APPEND_DATA, 0, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    // The file was opened without sharing, so it must be closed before setup.exe can be started.
    CloseHandle(file);
  }
  setup.AddResource("good.res");
  EXPECT_EQ(setup.Run(), 11u);
  // Unlike the rejected script, this error still closes the log and removes the support folder.
  EXPECT_EQ(setup.LogLines().back(), "</Kestrova>");
  EXPECT_TRUE(setup.TempEntries().empty());
}

TEST(SetupRunTest, TwoSetupsStartedTogetherShareNoTemporaryName) {
  SetupFolder setup("e2e_together");
  setup.Pack(kRunSource);
  // No archive is added on purpose: both runs end with 14 and keep their support folders, so the
  // names can be compared afterwards. Both are started before either is waited for, so that they
  // can overlap.
  void* first = setup.Start("");
  void* second = setup.Start("");
  EXPECT_EQ(SetupFolder::Wait(first), 14u);
  EXPECT_EQ(SetupFolder::Wait(second), 14u);
  std::vector<std::string> entries = setup.TempEntries();
  // Sorted, so the comparison does not depend on the order in which the folder is listed.
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"qex1", "qex2"}));
}

TEST(SetupRunTest, SecondInstanceEndsWithACodeAndALogLine) {
  SetupFolder setup("e2e_single");
  setup.Pack(std::string(kRunSource) + "\n[constants]\nSINGLEINSTANCE = TRUE\n");
  setup.AddResource("good.res");
  platform::Win32FileSystem system;
  // The test plays the first instance by holding the lock itself. Its name uses the package code
  // of kRunSource, not the product code, and it lies in the temporary folder given to the setup.
  auto running =
      system.LockInstance(setup.temp() + "{AAAAAAAA-2222-3333-4444-555555555555}.qex").lock;
  ASSERT_NE(running, nullptr);
  EXPECT_EQ(setup.Run(), 1618u);
  const std::vector<std::string> log = setup.LogLines();
  EXPECT_TRUE(Contains(log, "    Another instance of this setup is running"));
  EXPECT_EQ(log.back(), "</Kestrova>");
  // Releasing the lock lets the same packed setup run to its normal end, which shows that the lock
  // alone caused the refusal. The empty folder afterwards covers both runs.
  running.reset();
  EXPECT_EQ(setup.Run(), 7u);
  EXPECT_TRUE(setup.TempEntries().empty());
}

}  // namespace
}  // namespace qex::e2e
