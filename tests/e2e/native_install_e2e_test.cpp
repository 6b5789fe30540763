#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <iterator>

#include "tests/e2e/machine_snapshot.h"
#include "tests/e2e/setup_folder.h"

namespace qex::e2e {
namespace {

constexpr char kPackageCode[] = "{E2E0CAFE-2222-3333-4444-777777777777}";
constexpr char kProductCode[] = "{E2E0CAFE-2222-3333-4444-555555555555}";
constexpr char kUninstall[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// The install statements go before Apply Changes; a run with REMOVE=TRUE takes it all away.
std::string NativeSource(const std::string& install_statements) {
  return std::string(R"([product]
code = {E2E0CAFE-2222-3333-4444-555555555555}
title = E2E Native
publisher = Ostwick
version = 2.5
package code = {E2E0CAFE-2222-3333-4444-777777777777}
language = English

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
If
  |REMOVE
  |4
  |TRUE
  |
Apply Changes
  |
  |RESULT
  |FALSE
  |TRUE
Else
)") + install_statements +
         R"(Apply Changes
  |
  |RESULT
  |TRUE
  |FALSE
End
If
  |RESULT
  |0
  |COMPLETE
  |
Terminate with Exit Code
  |0
End
Terminate with Exit Code
  |1
)";
}

std::string CommonAppData() {
  char folder[MAX_PATH];
  DWORD length = GetEnvironmentVariableA("ProgramData", folder, MAX_PATH);
  return std::string(folder, length) + "\\";
}

std::string TempRoot() {
  char temp[MAX_PATH];
  return std::string(temp, GetTempPathA(MAX_PATH, temp));
}

std::string ReadText(HKEY root, const std::string& key, const std::string& name) {
  char data[1024];
  DWORD size = sizeof data;
  if (RegGetValueA(root, key.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr, data, &size) !=
      ERROR_SUCCESS) {
    return "<none>";
  }
  return std::string(data, size > 0 ? size - 1 : 0);
}

bool Exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The files of drive C: but Windows' own and the temporary folders (where the tests' setups lie
// and run), and the keys a native installation touches.
MachineSnapshot Machine() {
  return TakeSnapshot({"C:\\"}, {"C:\\windows\\", TempRoot()},
                      {{HKEY_LOCAL_MACHINE, kUninstall},
                       {HKEY_CURRENT_USER, kUninstall},
                       {HKEY_LOCAL_MACHINE, "SOFTWARE\\Brannic"},
                       {HKEY_CURRENT_USER, "Software\\Brannic"},
                       {HKEY_CURRENT_USER, "Software\\Ostwick"},
                       {HKEY_LOCAL_MACHINE, "SOFTWARE\\Ostwick"}});
}

TEST(NativeInstallTest, InstallRegistersAndRemovalRestoresTheMachine) {
  SetupFolder setup("e2e_native");
  setup.Pack(NativeSource(R"(Write Registry
  |
  |4
  |SOFTWARE\Ostwick\E2E Native
  |Folder
  |C:\E2E Native
  |TRUE
  |FALSE
)"));
  setup.AddResource("good.res");
  const MachineSnapshot before = Machine();

  ASSERT_EQ(setup.Run(), 0u);
  const std::string cache = CommonAppData() + kPackageCode + "\\";
  for (const char* file : {"setup.exe", "setup.res", "qex.lib", "instance.dat"}) {
    EXPECT_TRUE(Exists(cache + file)) << file;
  }
  const std::string entry = std::string(kUninstall) + "\\E2E Native";
  EXPECT_EQ(ReadText(HKEY_LOCAL_MACHINE, entry, "UninstallString"),
            "\"" + cache + "setup.exe\" REMOVE=TRUE MODIFY=FALSE");
  EXPECT_EQ(ReadText(HKEY_LOCAL_MACHINE, entry, "DisplayVersion"), "2.5");
  EXPECT_EQ(ReadText(HKEY_LOCAL_MACHINE, std::string(kUninstall) + "\\" + kProductCode,
                     "UninstallString"),
            cache + "setup.exe");
  EXPECT_EQ(ReadText(HKEY_LOCAL_MACHINE,
                     std::string("SOFTWARE\\Brannic\\Kestrova\\Ident.Cache\\") + kProductCode, ""),
            cache);
  EXPECT_EQ(ReadText(HKEY_LOCAL_MACHINE, "SOFTWARE\\Ostwick\\E2E Native", "Folder"),
            "C:\\E2E Native");

  // The removal as the uninstall entry asks for it.
  ASSERT_EQ(setup.Run("REMOVE=TRUE MODIFY=FALSE"), 0u);
  const MachineSnapshot after = Machine();
  EXPECT_TRUE(before == after) << Differences(before, after);
}

}  // namespace
}  // namespace qex::e2e
