// A setup given a password on its command line hands it to the statements that take one (the
// service account of "Install Service" on the Windows Installer path, persisted variables, "Run
// Program As", "Extract 7Zip Archive"), installs the package beside it and removes it again:
// afterwards no file on drive C: (the engine cache, the installer's own cache, the temporary
// folders with the setup's folder and its debug log) and no registry value of the installer or
// the setup holds the password, in ANSI or UTF-16.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "tests/e2e/machine_snapshot.h"
#include "tests/e2e/native_setup.h"
#include "tests/e2e/script_results.h"
#include "tests/e2e/setup_folder.h"

namespace qex::e2e {
namespace {

constexpr char kSecretPassword[] = "Qx-Secret-7734";

// The package of the installer test (tests/e2e/msi_product.wxs) installed through Windows
// Installer with the statements' work before it; REMOVE=TRUE removes it.
std::string Source() {
  return MsiSourceHead() + std::string(R"(Set Variable
  |SERVICE_LOGON$QUIB$QUIB$TRUE
  |$PASS$
Set Variable
  |DB_PASSWORD$QUIB$QUIB$TRUE
  |$PASS$
Install Service
  header = E2ESVC
  |
  |$TARGETDIR$
  |
  |E2ESvc
  |E2E Service
  |Runs nothing
  |0
  |FALSE
  |
  |
  |2
  |1
  |.\svcuser
  |$PASS$
  |
)") +
         Statement("Run Program As", {"$EXEDIR$launch_target.exe", "", "1", "1", "qex-no-such-user",
                                      "$PASS$", "", "LOGON", "TRUE", ""}) +
         Statement("Extract 7Zip Archive", {std::string(QEX_ARCHIVE_FIXTURES) + "\\aes_data.7z",
                                            "$EXEDIR$out", "RC", "$PASS$", "TRUE", "TRUE"}) +
         R"(Apply Changes
  |
  |RESULT
  |TRUE
  |FALSE
End
)" + WriteResults({"RESULT", "LASTERROR"}) +
         R"(Terminate with Exit Code
  |0
)";
}

std::string TempRoot() {
  char temp[MAX_PATH];
  return std::string(temp, GetTempPathA(MAX_PATH, temp));
}

// Where the machine holds the password.
std::vector<std::string> Leaks() {
  std::string wide;
  for (char c : std::string(kSecretPassword)) wide += {c, '\0'};
  const std::string uninstall = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
  const std::string installer = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer";
  const std::vector<RegistryRoot> keys = {
      {HKEY_LOCAL_MACHINE, uninstall},
      {HKEY_CURRENT_USER, uninstall},
      {HKEY_LOCAL_MACHINE, installer},
      {HKEY_CURRENT_USER, "Software\\Microsoft\\Installer"},
      {HKEY_CLASSES_ROOT, "Installer"},
      {HKEY_LOCAL_MACHINE, "SOFTWARE\\Ostwick"},
      {HKEY_CURRENT_USER, "Software\\Ostwick"},
  };
  std::vector<std::string> leaks;
  for (const MachineSnapshot& part :
       {TakeSnapshot({"C:\\"}, {"C:\\windows\\", TempRoot()}, keys),
        TakeSnapshot({"C:\\windows\\Installer\\", TempRoot()}, {}, {})}) {
    for (const auto* entries : {&part.files, &part.registry}) {
      for (const auto& [where, bytes] : *entries) {
        if (bytes.find(kSecretPassword) != std::string::npos ||
            bytes.find(wide) != std::string::npos) {
          leaks.push_back(where);
        }
      }
    }
  }
  return leaks;
}

TEST(PasswordsTest, AnInstallationAndItsRemovalLeaveThePasswordNowhere) {
  SetupFolder setup("e2e_passwords");
  setup.Pack(Source());
  setup.AddResource("good.res");
  ASSERT_TRUE(CopyFileA(QEX_E2E_MSI, (setup.path() + "setup.msi").c_str(), FALSE));
  ASSERT_TRUE(CopyFileA((TestProgramFolder() + "launch_target.exe").c_str(),
                        (setup.path() + "launch_target.exe").c_str(), FALSE));
  const std::string arguments = std::string("PASS=") + kSecretPassword;

  ASSERT_EQ(setup.Run(arguments), 0u) << Result(setup, "LASTERROR");
  ASSERT_EQ(Result(setup, "RESULT"), "COMPLETE") << Result(setup, "LASTERROR");
  // The engine cache keeps the property record and the persisted variables for the removal.
  const std::string cache = CommonAppData() + "{E2E0CAFE-5555-6666-7777-999999999999}\\";
  EXPECT_NE(FileText(cache + "setup.par").find("PE2ESVC_7\r\n$PROTECTED$"), std::string::npos);
  EXPECT_NE(FileText(cache + "setup.dat").find("SERVICE_LOGON\r\n$PROTECTED$"), std::string::npos);
  EXPECT_TRUE(LogMentions(setup, "Applying Changes"));
  EXPECT_EQ(Leaks(), std::vector<std::string>{});

  ASSERT_EQ(setup.Run("REMOVE=TRUE MODIFY=FALSE " + arguments), 0u) << Result(setup, "LASTERROR");
  EXPECT_EQ(Result(setup, "RESULT"), "COMPLETE");
  EXPECT_EQ(Leaks(), std::vector<std::string>{});
}

}  // namespace
}  // namespace qex::e2e
