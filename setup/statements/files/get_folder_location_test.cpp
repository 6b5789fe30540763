/*
 * Runs "Get Folder Location" against faked shell folders, registry, drives and system information,
 * and compares the text it leaves in a variable. The tests fill the fakes and then call Folder(),
 * which runs a script of one statement and returns T; the last test uses Trace() instead, to see
 * how a run ends. Fakes last through the Folder() calls of a test, so a later call also sees what
 * was put in for an earlier one, and the order of these steps matters. Expected folders end in a
 * backslash, and a folder that cannot be found gives empty text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/statements/testing/script_test_fixture.h"

namespace qex {
namespace {

using platform::RootKey;

class GetFolderLocationTest : public ScriptTest {
 protected:
  // The folder for a package of the platform (the run starts with "Win32").
  std::string Folder(const std::string& number, const std::string& all_users,
                     const std::string& package_platform = "Win32") {
    // Properties are listed as name and value in turn: T starts out as empty text.
    ctx.CommandLineProperties = {"T", ""};
    Load({"Get Folder Location|T|" + number + "|" + all_users});
    Run([&](int) {
      // Set in the callback, which comes before the statement: a platform set ahead of Run() would
      // give way to the one the run starts with.
      ctx.Views.PackagePlatform = package_platform;
      return true;
    });
    return Var("T");
  }
};

TEST_F(GetFolderLocationTest, ShellFoldersForAllUsersOrTheUser) {
  platform::FakeShellFolders& shell = fake.shell_folders;
  // The keys are the shell's own folder numbers, not those of the script: script number 2 reads
  // 0x2E for all users and 0x05 for the user. Fonts has one entry, which number 18 gives for
  // either flag.
  shell.folders = {{0x2E, "C:\\Users\\Public\\Documents"}, {0x05, "C:\\Users\\me\\Documents"},
                   {0x19, "C:\\Users\\Public\\Desktop"},   {0x00, "C:\\Users\\me\\Desktop"},
                   {0x14, "C:\\WINDOWS\\Fonts"},           {0x1C, "C:\\Users\\me\\AppData\\Local"}};
  // Number 20 is served from these values and not from the shell folders: TRUE gives
  // CommonFilesDir, FALSE gives ProgramFilesDir.
  shell.current_version_folders = {{{"CommonFilesDir", 0}, "C:\\Program Files\\Common Files"},
                                   {{"ProgramFilesDir", 0}, "C:\\Program Files"}};
  struct Case {
    std::string number, all_users, expected;
  };
  const std::vector<Case> cases = {
      {"2", "TRUE", "C:\\Users\\Public\\Documents\\"},
      {"2", "FALSE", "C:\\Users\\me\\Documents\\"},
      {"17", "TRUE", "C:\\Users\\Public\\Desktop\\"},
      {"17", "FALSE", "C:\\Users\\me\\Desktop\\"},
      {"18", "TRUE", "C:\\WINDOWS\\Fonts\\"},
      {"18", "FALSE", "C:\\WINDOWS\\Fonts\\"},
      {"20", "TRUE", "C:\\Program Files\\Common Files\\"},
      {"20", "FALSE", "C:\\Program Files\\"},
      {"28", "FALSE", "C:\\Users\\me\\AppData\\Local\\"},
      {"23", "FALSE", "C:\\WINDOWS\\system32\\"},
      {"25", "FALSE", "C:\\WINDOWS\\"},
      // A folder the shell cannot give, and numbers that name no folder.
      {"3", "TRUE", ""},
      {"30", "TRUE", ""},
      {"-1", "FALSE", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Folder(c.number, c.all_users), c.expected) << c.number << " " << c.all_users;
  }
}

TEST_F(GetFolderLocationTest, FoldersFromTheRegistryAndTheDrives) {
  fake.registry.PutString(RootKey::kLocalMachine,
                          "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Setup", "BootDir", "C:\\");
  fake.registry.PutString(RootKey::kCurrentUser,
                          "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                          "AppData", "C:\\Users\\me\\AppData\\Roaming");
  // The raw data carries its terminating NUL, as registry strings do. The result must contain
  // neither the NUL nor the variable: with SystemDrive as "C:" it becomes "C:\inetpub\wwwroot\".
  const std::string expand_sz = std::string("%SystemDrive%\\inetpub\\wwwroot") + '\0';
  fake.registry.Put(RootKey::kLocalMachine, "SOFTWARE\\Microsoft\\InetStp", "PathWWWRoot",
                    platform::kRegExpandSz, expand_sz);
  fake.system_info.environment["SystemDrive"] = "C:";
  fake.file_system.drive_types['F'] = platform::kDriveCdRom;
  // A second CD-ROM drive shows that number 10 gives the first one, F.
  fake.file_system.drive_types['G'] = platform::kDriveCdRom;
  struct Case {
    std::string number, expected;
  };
  const std::vector<Case> cases = {
      {"9", "C:\\"},
      {"10", "F:\\"},
      {"26", "C:\\Users\\me\\AppData\\Roaming\\Microsoft\\Internet Explorer\\Quick Launch\\"},
      {"27", "C:\\inetpub\\wwwroot\\"},
  };
  for (const Case& c : cases) EXPECT_EQ(Folder(c.number, "FALSE"), c.expected) << c.number;
}

TEST_F(GetFolderLocationTest, MissingValuesGiveEmptyTextOrTheVirtualRoots) {
  // Has to run while the registry is still empty: number 27 would find the roots put in below.
  for (const char* number : {"9", "10", "26", "27"}) EXPECT_EQ(Folder(number, "FALSE"), "");
  constexpr char kRoots[] = "SYSTEM\\CurrentControlSet\\Services\\W3SVC\\Parameters\\Virtual Roots";
  // The data is cut at its first comma, so "D:\web,,201" gives "D:\web\".
  fake.registry.PutString(RootKey::kLocalMachine, kRoots, "/,", "D:\\web,,201");
  EXPECT_EQ(Folder("27", "FALSE"), "D:\\web\\");
  // The value "/," is still there, so this also shows that "/" is preferred to it.
  fake.registry.PutString(RootKey::kLocalMachine, kRoots, "/", "E:\\www,,1");
  EXPECT_EQ(Folder("27", "FALSE"), "E:\\www\\");
}

TEST_F(GetFolderLocationTest, SystemFolderOfAThirtyTwoBitPackage) {
  // The first test does not set this folder and gets system32 for the same number and platform.
  fake.system_info.system_wow64_folder = "C:\\WINDOWS\\SysWOW64";
  for (const auto& [platform_name, expected] :
       {std::pair{"Win32", "C:\\WINDOWS\\SysWOW64\\"}, {"x64", "C:\\WINDOWS\\system32\\"}}) {
    EXPECT_EQ(Folder("23", "FALSE", platform_name), expected) << platform_name;
  }
}

TEST_F(GetFolderLocationTest, ApplicationShortcutsFolder) {
  const std::string local = "C:\\Users\\me\\AppData\\Local\\";
  fake.shell_folders.folders[0x1C] = local;
  fake.file_system.folders.insert(local);
  // The local folder exists, but neither source of the subfolder does yet.
  EXPECT_EQ(Folder("29", "FALSE"), "");
  fake.registry.PutString(RootKey::kLocalMachine,
                          "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\"
                          "FolderDescriptions\\{A3918781-E5F2-4890-B3D9-A7E54332328C}",
                          "RelativePath", "Microsoft\\Windows\\Application Shortcuts");
  // This folder was not added to the fake file system: the registry value is enough for it to be
  // given.
  EXPECT_EQ(Folder("29", "FALSE"), local + "Microsoft\\Windows\\Application Shortcuts\\");
  const std::string immersive = local + "Microsoft\\Windows\\Immersive Application Shortcuts";
  // Once this folder exists it wins over the registry value, which is still set.
  fake.file_system.folders.insert(immersive);
  EXPECT_EQ(Folder("29", "FALSE"), immersive + "\\");
}

TEST_F(GetFolderLocationTest, ReadsInThePackageViewAndSwitchesBack) {
  fake.SetWow64(true);
  fake.system_info.wow64 = true;
  fake.registry.PutString(RootKey::kLocalMachine,
                          "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Setup", "BootDir", "C:\\");
  // The 32-bit view of the same key, with another drive, so that the result tells which view was
  // read.
  fake.registry.PutString(RootKey::kLocalMachine,
                          "SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Setup",
                          "BootDir", "D:\\");
  for (const auto& [platform_name, expected] : {std::pair{"x64", "C:\\"}, {"Win32", "D:\\"}}) {
    EXPECT_EQ(Folder("9", "FALSE", platform_name), expected) << platform_name;
    // Holds after the x64 package too, whose read needed the 64-bit view.
    EXPECT_EQ(ctx.Views.RegistryViewFlag, platform::kKeyWow64_32Key);
  }
}

TEST_F(GetFolderLocationTest, NumberThatIsNoNumberFailsTheStatement) {
  // T still being "before" shows two things: the failed statement wrote nothing, and the run ended
  // ahead of the third statement.
  EXPECT_EQ(
      Trace({"Set Variable|T|before", "Get Folder Location|T|docs|TRUE", "Set Variable|T|on"}),
      "before");
  EXPECT_EQ(ctx.ExitCode, 11);
}

}  // namespace
}  // namespace qex
