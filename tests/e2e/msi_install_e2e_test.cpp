#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "tests/e2e/native_setup.h"
#include "tests/e2e/script_results.h"
#include "tests/e2e/setup_folder.h"

namespace qex::e2e {
namespace {

constexpr char kMsiProductCode[] = "{E2E0CAFE-5555-6666-7777-555555555555}";
constexpr char kMsiPackageCode[] = "{E2E0CAFE-5555-6666-7777-999999999999}";
constexpr char kUninstall[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
constexpr char kSettings[] = "SOFTWARE\\Ostwick\\E2E Msi";

// Installs the package beside setup.exe through Windows Installer; a run with REMOVE=TRUE
// removes it. `install_statements` run before the install's Apply Changes. The results of the
// apply and the progress variables it left go to results.xml.
std::string MsiSource(const std::string& install_statements) {
  return MsiSourceHead() + install_statements +
         R"(Apply Changes
  |
  |RESULT
  |TRUE
  |FALSE
End
)" + WriteResults({"RESULT", "LASTERROR", "Quib_thProgress", "Quib_thMax"}) +
         R"(If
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

// A 32-bit package's registry values lie in the 32-bit view.
std::string ReadPackageText(HKEY root, const std::string& key, const std::string& name,
                            REGSAM view = KEY_WOW64_32KEY) {
  HKEY opened = nullptr;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ | view, &opened) != ERROR_SUCCESS) {
    return "<none>";
  }
  char data[1024];
  DWORD size = sizeof data;
  DWORD type = 0;
  const LONG result =
      RegQueryValueExA(opened, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
  RegCloseKey(opened);
  if (result != ERROR_SUCCESS) return "<none>";
  return std::string(data, size > 0 ? size - 1 : 0);
}

std::string ProgramFiles32() {
  char folder[MAX_PATH];
  DWORD length = GetEnvironmentVariableA("ProgramFiles(x86)", folder, MAX_PATH);
  if (length == 0) length = GetEnvironmentVariableA("ProgramFiles", folder, MAX_PATH);
  return std::string(folder, length) + "\\";
}

int ProductState() {
  using Query = INT(WINAPI*)(LPCSTR);
  HMODULE msi = LoadLibraryA("msi.dll");
  if (msi == nullptr) return -100;
  auto query = reinterpret_cast<Query>(
      reinterpret_cast<void*>(GetProcAddress(msi, "MsiQueryProductStateA")));
  const int state = query != nullptr ? query(kMsiProductCode) : -100;
  FreeLibrary(msi);
  return state;
}

// The debug log for a failure message: the engine's UTF-16 lines and the installer's own log,
// NULs dropped.
std::string LogText(const SetupFolder& setup) {
  std::string text;
  for (char c : FileText(setup.path() + "run.log")) {
    if (c != '\0') text.push_back(c);
  }
  return text.size() > 6000 ? text.substr(text.size() - 6000) : text;
}

TEST(MsiInstallTest, ApplyChangesInstallsThePackageAndRemovalTakesItAway) {
  SetupFolder setup("e2e_msi");
  setup.Pack(MsiSource(R"(Write Registry
  header = E2EREG
  |
  |4
  |SOFTWARE\Ostwick\E2E Msi
  |Unused
  |x
  |TRUE
  |FALSE
)"));
  setup.AddResource("good.res");
  ASSERT_TRUE(CopyFileA(QEX_E2E_MSI, (setup.path() + "setup.msi").c_str(), FALSE));

  ASSERT_EQ(setup.Run(), 0u) << Result(setup, "LASTERROR") << LogText(setup);
  EXPECT_EQ(Result(setup, "RESULT"), "COMPLETE");
  // The installer's progress reached the progress variables.
  EXPECT_GT(std::stoll("0" + Result(setup, "Quib_thMax")), 0);
  EXPECT_GT(std::stoll("0" + Result(setup, "Quib_thProgress")), 0);
  EXPECT_EQ(ProductState(), 5);
  const std::string installed = ProgramFiles32() + "E2E Msi\\readme.txt";
  EXPECT_EQ(FileText(installed), "installed by Windows Installer\r\n");
  EXPECT_EQ(ReadPackageText(HKEY_LOCAL_MACHINE, kSettings, "Version"), "3.1.0");
  // The install statement's queued property reached the package.
  EXPECT_EQ(ReadPackageText(HKEY_LOCAL_MACHINE, kSettings, "Queued"), "TRUE");
  const std::string cache = CommonAppData() + kMsiPackageCode + "\\";
  EXPECT_TRUE(Exists(cache + "setup.msi"));
  EXPECT_EQ(ReadPackageText(HKEY_LOCAL_MACHINE, std::string(kUninstall) + "E2E Msi",
                            "UninstallString", 0),
            "\"" + cache + "setup.exe\" REMOVE=TRUE MODIFY=FALSE");
  // The header of the run and the installer's own log follow in the debug log.
  EXPECT_TRUE(LogMentions(setup, "Applying Changes"));

  ASSERT_EQ(setup.Run("REMOVE=TRUE MODIFY=FALSE"), 0u)
      << Result(setup, "LASTERROR") << LogText(setup);
  EXPECT_EQ(Result(setup, "RESULT"), "COMPLETE");
  EXPECT_NE(ProductState(), 5);
  EXPECT_FALSE(Exists(installed));
  EXPECT_EQ(ReadPackageText(HKEY_LOCAL_MACHINE, kSettings, "Version"), "<none>");
  EXPECT_EQ(ReadPackageText(HKEY_LOCAL_MACHINE, std::string(kUninstall) + "E2E Msi",
                            "UninstallString", 0),
            "<none>");
  EXPECT_EQ(ReadPackageText(HKEY_LOCAL_MACHINE, std::string(kUninstall) + kMsiProductCode,
                            "UninstallString", 0),
            "<none>");
  EXPECT_FALSE(Exists(cache + "setup.msi"));
}

}  // namespace
}  // namespace qex::e2e
