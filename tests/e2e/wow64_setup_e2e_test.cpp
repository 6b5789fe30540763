// The shipped 32-bit setup program as a 32-bit process on 64-bit Windows: a silent setup packed
// from a script installs a file into the program files folder of its package's view and writes a
// registry value there, and ends with the exit code its script sets. Part of qex_wow64_tests.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/win32/testing/win32_test_support.h"
#include "tests/e2e/setup_folder.h"

namespace qex::e2e {
namespace {

constexpr char kPackageCode[] = "{E2E0CAFE-6464-3333-4444-777777777777}";
constexpr char kProductCode[] = "{E2E0CAFE-6464-3333-4444-555555555555}";
constexpr char kTitle[] = "E2E Wow64";
constexpr char kValueKey[] = "SOFTWARE\\Ostwick\\E2E Wow64";
constexpr char kUninstallKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// A "Win32" package (the platform every script starts with) that installs readme.txt into
// $TARGETDIR$ and writes that folder to the registry, both through the native engine; exit code
// 23 when Apply Changes completed.
constexpr char kSource[] = R"([product]
code = {E2E0CAFE-6464-3333-4444-555555555555}
title = E2E Wow64
publisher = Ostwick
version = 1.0
package code = {E2E0CAFE-6464-3333-4444-777777777777}
language = English

[native]
|FILES
|NEWHEADER
|readme.txt
|

[statements]
Set Variable
  |NATIVE_ENGINE
  |TRUE
Set Variable
  |DELAYUNTIL_APPLYCHANGES
  |TRUE
Set Variable
  |ALLUSERS
  |TRUE
Install Files
  header = FILES
  |
  |
  |$TARGETDIR$
  |FALSE
  |FALSE
  |FALSE
  |TRUE
  |
  |FALSE
  |FALSE
  |FALSE
  |FALSE
Write Registry
  |
  |4
  |SOFTWARE\Ostwick\E2E Wow64
  |InstallFolder
  |$TARGETDIR$
  |TRUE
  |FALSE
Apply Changes
  |
  |RESULT
  |TRUE
  |FALSE
If
  |RESULT
  |0
  |COMPLETE
  |
Terminate with Exit Code
  |23
End
Terminate with Exit Code
  |1
)";

// A text value of HKEY_LOCAL_MACHINE in one registry view; "(none)" when there is none.
std::string MachineText(REGSAM view, const std::string& key, const char* name) {
  HKEY opened = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_QUERY_VALUE | view, &opened) !=
      ERROR_SUCCESS) {
    return "(none)";
  }
  char text[MAX_PATH] = {};
  DWORD type = 0;
  DWORD size = sizeof text - 1;
  const LONG read =
      RegQueryValueExA(opened, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
  RegCloseKey(opened);
  return read == ERROR_SUCCESS && type == REG_SZ ? std::string(text) : "(none)";
}

std::string ProgramFilesFolder(REGSAM view) {
  return MachineText(view, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir");
}

// Takes away what an installation of this setup leaves (its files, keys and engine cache), before
// the test and after it, so that every run starts from a machine without it.
class InstallationRemover {
 public:
  InstallationRemover() { Remove(); }
  InstallationRemover(const InstallationRemover&) = delete;
  InstallationRemover& operator=(const InstallationRemover&) = delete;
  ~InstallationRemover() { Remove(); }

 private:
  static void Remove() {
    for (REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
      const std::string folder = ProgramFilesFolder(view);
      if (folder != "(none)") platform::RemoveFolderTree(folder + "\\" + kTitle);
      for (const std::string& key :
           {std::string(kValueKey), std::string(kUninstallKey) + kTitle,
            std::string(kUninstallKey) + kProductCode,
            std::string("SOFTWARE\\Brannic\\Kestrova\\Ident.Cache\\") + kProductCode}) {
        RegDeleteKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), view, 0);
      }
    }
    char data[MAX_PATH];
    const DWORD length = GetEnvironmentVariableA("ProgramData", data, MAX_PATH);
    platform::RemoveFolderTree(std::string(data, length) + "\\" + kPackageCode);
  }
};

TEST(SilentSetupWow64Test, InstallsAndWritesInThePackagesViewAndEndsWithItsExitCode) {
  BOOL wow64 = FALSE;
  if (!IsWow64Process(GetCurrentProcess(), &wow64) || !wow64) {
    GTEST_SKIP() << "not a 32-bit process on 64-bit Windows";
  }
  const std::string thirty_two = ProgramFilesFolder(KEY_WOW64_32KEY);
  const std::string sixty_four = ProgramFilesFolder(KEY_WOW64_64KEY);
  ASSERT_NE(thirty_two, sixty_four);
  const InstallationRemover remover;
  SetupFolder setup("e2e_wow64");
  CreateDirectoryA((setup.path() + "data").c_str(), nullptr);
  ASSERT_TRUE(platform::WriteTestFile(setup.path() + "data\\readme.txt", "installed readme"));
  setup.Pack(kSource);
  setup.AddResource("wow64.res");

  // A process started under emulation takes a minute or more.
  ASSERT_EQ(SetupFolder::Wait(setup.Start(""), 15 * 60 * 1000), 23u);
  const std::string target = thirty_two + "\\" + kTitle + "\\";
  std::ifstream readme(target + "readme.txt", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(readme), {}), "installed readme");
  EXPECT_FALSE(platform::IsFolder(sixty_four + "\\" + kTitle));
  EXPECT_EQ(MachineText(KEY_WOW64_32KEY, kValueKey, "InstallFolder"), target);
  EXPECT_EQ(MachineText(KEY_WOW64_64KEY, kValueKey, "InstallFolder"), "(none)");
}

}  // namespace
}  // namespace qex::e2e
