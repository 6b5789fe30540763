// Packed setups write their resume entry and ask the system to restart. Under Wine the restart
// ends the session of the prefix's programs and starts the entries of HKLM RunOnce and of Run
// (those of HKCU RunOnce wait for a logon that never comes), so the test reads some entries back
// from the registry and sees the others start the setup again with its command line.
// These setups run in a Wine prefix of their own: no other test lives through the restarts.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "tests/e2e/process_list.h"
#include "tests/e2e/script_results.h"
#include "tests/e2e/setup_folder.h"

namespace qex::e2e {
namespace {

constexpr char kRebootProductCode[] = "{5E3A91C1-2222-3333-4444-555555555555}";
constexpr char kValueName[] = "5E3A91C1";
constexpr char kRunOnce[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
constexpr char kRun[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr unsigned long kMinute = 60000;

// A setup that restarts the computer with the statement on its first run; the run it starts
// again (it finds first.txt) writes its command line into resumed.txt instead.
std::string ResumingSource(const std::string& statement, const std::string& all_users) {
  return ProductSource(kRebootProductCode, "E2E Reboot") +
         Statement("Set Variable", {"ALLUSERS", all_users}) +
         Statement("Does File/Folder Exist", {"AGAIN", "$EXEDIR$first.txt", "TRUE"}) +
         Statement("If", {"AGAIN", "0", "TRUE", ""}) +
         Statement("Write to Text File", {"$EXEDIR$resumed.txt", "$CMDLINE$", "FALSE"}) +
         Statement("Else", {}) +
         Statement("Write to Text File", {"$EXEDIR$first.txt", "first run", "FALSE"}) +
         Statement(statement, {}) +
         // Not reached: the restart ends the run.
         Statement("Write to Text File", {"$EXEDIR$after.txt", "after", "FALSE"}) +
         Statement("End", {});
}

// The text value of the registry, empty when it is missing; the value is deleted.
std::string TakeValue(HKEY root, const char* key) {
  char data[MAX_PATH * 2] = {};
  DWORD size = sizeof data;
  const LONG read = RegGetValueA(root, key, kValueName, RRF_RT_REG_SZ, nullptr, data, &size);
  HKEY opened = nullptr;
  if (RegOpenKeyExA(root, key, 0, KEY_SET_VALUE, &opened) == ERROR_SUCCESS) {
    RegDeleteValueA(opened, kValueName);
    RegCloseKey(opened);
  }
  return read == ERROR_SUCCESS ? std::string(data) : std::string();
}

// Removes the entries the setups write, also when a case fails half-way: an entry left under
// Run would start a setup at every later restart of the prefix.
class EntryCleanup {
 public:
  EntryCleanup() { RemoveAll(); }
  ~EntryCleanup() { RemoveAll(); }

 private:
  static void RemoveAll() {
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
      for (const char* key : {kRunOnce, kRun}) TakeValue(root, key);
    }
  }
};

// Waits until the file exists; false when it does not within `timeout_ms`.
bool WaitForFile(const std::string& path, unsigned long timeout_ms) {
  const ULONGLONG deadline = GetTickCount64() + timeout_ms;
  while (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
    if (GetTickCount64() > deadline) return false;
    Sleep(100);
  }
  return true;
}

TEST(RebootStatementsRunTest, ResumeAndLoginEntriesStartTheSetupAgain) {
  struct Case {
    const char* statement;
    const char* all_users;
    HKEY root;
    const char* key;
    bool started_by_restart;
  };
  const Case cases[] = {
      {"Reboot and Resume", "FALSE", HKEY_CURRENT_USER, kRunOnce, false},
      {"Reboot and Resume", "TRUE", HKEY_LOCAL_MACHINE, kRunOnce, true},
      {"Reboot and Login", "FALSE", HKEY_CURRENT_USER, kRun, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.statement) + " ALLUSERS=" + c.all_users);
    // Blanks in the path: an unquoted entry would start C:\...\e2e.exe or fail.
    const EntryCleanup cleanup;
    SetupFolder setup("e2e reboot resume");
    setup.Pack(ResumingSource(c.statement, c.all_users));
    setup.AddResource("good.res");
    EXPECT_EQ(setup.Run(), 0u);
    const std::string command_line = "/s /l=" + setup.path() + "run.log";
    EXPECT_EQ(FileText(setup.path() + "first.txt"), "first run\r\n");
    EXPECT_EQ(GetFileAttributesA((setup.path() + "after.txt").c_str()), INVALID_FILE_ATTRIBUTES);
    if (c.started_by_restart) {
      ASSERT_TRUE(WaitForFile(setup.path() + "resumed.txt", kMinute));
      EXPECT_TRUE(WaitUntilNoProcess("wineboot.exe", kMinute));
      EXPECT_TRUE(WaitUntilNoProcess("setup.exe", kMinute));
      EXPECT_EQ(FileText(setup.path() + "resumed.txt"), command_line + "\r\n");
    } else {
      EXPECT_TRUE(WaitUntilNoProcess("wineboot.exe", kMinute));
      EXPECT_EQ(TakeValue(c.root, c.key), "\"" + setup.path() + "setup.exe\" " + command_line);
      EXPECT_EQ(GetFileAttributesA((setup.path() + "resumed.txt").c_str()),
                INVALID_FILE_ATTRIBUTES);
    }
  }
}

}  // namespace
}  // namespace qex::e2e
