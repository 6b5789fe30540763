#include <gtest/gtest.h>
#include <shlobj.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win32/win32_shell_pins.h"
#include "tests/e2e/native_setup.h"
#include "tests/e2e/script_results.h"
#include "tests/e2e/wine_program_settings.h"

namespace qex::e2e {
namespace {

constexpr char kPinTarget[] = "C:\\E2E Pinning";
constexpr char kAppId[] = "Brannic.E2E.Pinned";

std::string LocalAppData() {
  char folder[MAX_PATH] = "";
  SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder);
  return folder;
}

// The application-shortcuts folder that Windows 8 and later have; the test makes it for the run.
class AppShortcutsFolder {
 public:
  AppShortcutsFolder()
      : path_(LocalAppData() + "\\Microsoft\\Windows\\Immersive Application Shortcuts") {
    SHCreateDirectoryExA(nullptr, path_.c_str(), nullptr);
  }
  AppShortcutsFolder(const AppShortcutsFolder&) = delete;
  AppShortcutsFolder& operator=(const AppShortcutsFolder&) = delete;
  ~AppShortcutsFolder() { RemoveTree(path_); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The program name of this test's setup, whose Windows version the test sets: the
// application-shortcuts copy belongs to Windows 8 and later.
constexpr char kPinningProgram[] = "pinning_setup";

bool LogHas(const std::vector<std::string>& lines, const std::string& part) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

std::string JoinedLog(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// A shortcut asking for taskbar, Start-menu and application-shortcuts pins, an application id
// and the new-install exclusion, on Windows 10: the engine's own copy is made and taken away
// again, and what the shell cannot do (Wine's shell shows no pin verbs) is in the debug log; the
// run ends with the script's own exit code.
TEST(PinningTest, PinsOfANativeInstallationAreMadeAndTakenAway) {
  const WineProgramSettings windows_10(kPinningProgram, WineWindowsVersion("win10"));
  const AppShortcutsFolder app_shortcuts;
  const MachineSnapshot before = NativeMachine();
  const std::string target = kPinTarget;
  const std::string tool = target + "\\tool.txt";
  CreateDirectoryA(kPinTarget, nullptr);
  CreateDirectoryA((target + "\\Links").c_str(), nullptr);
  WriteFile(tool, "the pinned tool");
  SetupFolder setup("e2e_pinning", kPinningProgram);
  setup.Pack(NativeSource(
      Statement("Create Shortcut", {tool, "E2E Pinned", target + "\\Links", "The pinned tool", "",
                                    target, "|TRUE", std::string("0|") + kAppId, "1|78X"})));
  setup.AddResource("good.res");

  const std::string link = target + "\\Links\\E2E Pinned.lnk";
  const std::string copy = app_shortcuts.path() + "\\E2E Pinned\\E2E Pinned.lnk";
  ASSERT_EQ(setup.Run(), 0u) << Result(setup, "LASTERROR");
  std::vector<std::string> log = setup.LogLines();
  ASSERT_TRUE(Exists(copy)) << JoinedLog(log);
  EXPECT_EQ(FileBytes(copy), FileBytes(link));
  EXPECT_TRUE(LogHas(log, "Pinning: the shell shows no verbs for " + link +
                              " (pin to the taskbar, pin to the Start menu)") ||
              LogHas(log, "Pinning: the shell offers no verb to pin to the taskbar for " + link));
  EXPECT_FALSE(LogHas(log, "not available in this build"));
  // Writing the properties saved the link over itself: it still reads back whole.
  const Shortcut shortcut = ReadShortcut(link);
  EXPECT_EQ(shortcut.target, tool);
  EXPECT_EQ(shortcut.description, "The pinned tool");
  // Wine's link property store keeps nothing; where the system keeps the values they must be
  // this setup's.
  platform::Win32ShellPins shell;
  const auto app_id = shell.LinkText(link, platform::LinkProperty::kAppUserModelId);
  if (app_id) {
    EXPECT_EQ(*app_id, kAppId);
  }
  const auto excluded = shell.LinkFlag(link, platform::LinkProperty::kExcludeFromShowInNewInstall);
  if (excluded) {
    EXPECT_TRUE(*excluded);
  }

  ASSERT_EQ(setup.Run("REMOVE=TRUE MODIFY=FALSE"), 0u) << Result(setup, "LASTERROR");
  EXPECT_FALSE(Exists(copy));
  EXPECT_FALSE(Exists(app_shortcuts.path() + "\\E2E Pinned"));
  log = setup.LogLines();
  EXPECT_TRUE(
      LogHas(log, "Pinning: the shell shows no verbs for " + link +
                      " (unpin from the taskbar, unpin from the Start menu)") ||
      LogHas(log, "Pinning: the shell offers no verb to unpin from the taskbar for " + link));
  RemoveTree(kPinTarget);
  const MachineSnapshot after = NativeMachine();
  EXPECT_TRUE(before == after) << Differences(before, after);
}

}  // namespace
}  // namespace qex::e2e
