/*
 * Sets fields of a fake platform, calls the `sys_info` functions and compares what they give. The
 * fixture's one `fake` lasts for a whole test, so later calls in a test see what earlier steps
 * set, and the loops over case tables assign anew the fields that their rows vary. Several tests
 * start with filled-in output variables or change the Windows family halfway, which shows that an
 * answer is written even when there is nothing to read.
 */
#include "setup/system/system_information.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"

namespace qex::sys_info {
namespace {

using platform::RootKey;

class SystemInformationTest : public ::testing::Test {
 protected:
  platform::FakePlatform fake;
  // Refers into `fake`, so it must be declared after it: members are initialised in the order of
  // declaration.
  platform::FakeSystemInfo& info = fake.system_info;
};

TEST_F(SystemInformationTest, ServicePackIsTheLargestNumberInTheText) {
  // The search goes from 10 down, so "Service Pack 10" gives 10 before its digit 1 is tried. "SP
  // 12" has no 10 in it and 12 is above the range, so the digit 2 is met first, ahead of the 1.
  const std::pair<const char*, int> cases[] = {
      {"Service Pack 2", 2},  {"Service Pack 10", 10}, {"", 0},
      {"Service Pack 1a", 1}, {"Build 7", 7},          {"SP 12", 2}};
  for (const auto& [text, number] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ServicePackNumber(text), number);
  }
}

TEST_F(SystemInformationTest, OsVersionReadsWindows98SecondEditionAsMinor11) {
  struct Case {
    bool nt;
    platform::OsVersion version;
    int minor;
  };
  // The low 16 bits of the third number hold the build: 0x08AE is 2222 and 0x07CE is 1998, while
  // the high part 0x040A repeats 4.10. Only the Windows 9x row with build 2222 becomes minor 11;
  // the NT row with the same numbers keeps 10.
  const Case cases[] = {
      {false, {4, 10, 0x040A08AE, ""}, 11},  // build 2222
      {false, {4, 10, 0x040A07CE, ""}, 10},  // build 1998
      {true, {4, 10, 0x040A08AE, ""}, 10},
      {false, {4, 90, 0x045A0BB8, ""}, 90},
  };
  for (const Case& c : cases) {
    info.windows_nt = c.nt;
    info.version = c.version;
    const OsVersionInfo os = GetOSVersion(info);
    EXPECT_EQ(os.is_nt, c.nt);
    EXPECT_EQ(os.major, c.version.major);
    EXPECT_EQ(os.minor, c.minor);
  }
  info.windows_nt = true;
  info.version = {6, 0, 6002, "Service Pack 2"};
  EXPECT_EQ(GetOSVersion(info).service_pack, 2);
}

TEST_F(SystemInformationTest, AdminRightsNeedElevationFromVista) {
  struct Case {
    bool nt;
    int major;
    bool administrator;
    std::optional<bool> elevated;
    bool rights;
  };
  // From major version 6 on both conditions must hold, and an elevation state that cannot be read
  // counts as not elevated. Version 5 ignores the elevation state. The Windows 9x row gets the
  // rights though its groups hold only the users group.
  const Case cases[] = {
      {true, 6, true, true, true},          {true, 6, true, false, false},
      {true, 6, true, std::nullopt, false}, {true, 5, true, false, true},
      {true, 6, false, true, false},        {false, 4, false, std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nt << " " << c.major << " " << c.administrator);
    info.windows_nt = c.nt;
    info.version = {c.major, 0};
    info.builtin_groups =
        c.administrator ? std::set<uint32_t>{kAdministratorsRid} : std::set<uint32_t>{kUsersRid};
    info.elevated = c.elevated;
    EXPECT_EQ(HasAdminRights(info), c.rights);
  }
}

TEST_F(SystemInformationTest, GroupsOnWindows9xAreAdministratorsOnly) {
  info.windows_nt = false;
  info.builtin_groups.clear();
  EXPECT_TRUE(IsAdministrator(info));
  EXPECT_FALSE(IsUsersMember(info));
  EXPECT_FALSE(IsGuest(info));
  EXPECT_FALSE(IsPowerUser(info));
  // The general query says yes on Windows 9x even with no groups set, so the no from `IsGuest`
  // above cannot come from that call alone.
  EXPECT_TRUE(IsMemberOfBuiltinGroup(info, kGuestsRid));

  info.windows_nt = true;
  info.builtin_groups = {kGuestsRid, kPowerUsersRid};
  EXPECT_FALSE(IsAdministrator(info));
  EXPECT_FALSE(IsUsersMember(info));
  EXPECT_TRUE(IsGuest(info));
  EXPECT_TRUE(IsPowerUser(info));
}

TEST_F(SystemInformationTest, AccountPartsAndOwnerByFamily) {
  // The two values lie under different keys on purpose: Windows NT reads the first key and Windows
  // 9x the second, so either family finds just one of them and gives an empty text for the other.
  fake.registry.PutString(RootKey::kLocalMachine, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion",
                          "RegisteredOwner", "Nina");
  fake.registry.PutString(RootKey::kLocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion",
                          "RegisteredOrganization", "Old Co");
  std::string owner;
  std::string organization;
  GetRegisteredOwner(fake.Seams(), 0, owner, organization);
  EXPECT_EQ(owner, "Nina");
  EXPECT_EQ(organization, "");
  EXPECT_EQ(GetAccountPart(info, true), "Ann");
  EXPECT_EQ(GetAccountPart(info, false), "OFFICE");

  info.windows_nt = false;
  info.user_name = "Bob";
  // `owner` still holds "Nina" from the call above, so this also shows that a missing value clears
  // the output.
  GetRegisteredOwner(fake.Seams(), 0, owner, organization);
  EXPECT_EQ(owner, "");
  EXPECT_EQ(organization, "Old Co");
  EXPECT_EQ(GetAccountPart(info, true), "Bob");
  EXPECT_EQ(GetAccountPart(info, false), "");
}

TEST_F(SystemInformationTest, WindowsLanguageFromWinver) {
  // Values that a failed lookup must overwrite with an empty text and 0.
  std::string name = "stale";
  int id = 7;
  GetWindowsLanguage(info, name, id);
  EXPECT_EQ(name, "");
  EXPECT_EQ(id, 0);
  // The identifier is the low half, 0x0409, but the name is looked up by the whole value
  // 0x04B00409.
  info.translations["C:\\WINDOWS\\system32\\winver.exe"] = 0x04B00409;
  info.language_names[0x04B00409] = "English (United States)";
  GetWindowsLanguage(info, name, id);
  EXPECT_EQ(name, "English (United States)");
  EXPECT_EQ(id, 0x0409);
}

TEST_F(SystemInformationTest, FirstCdromDrive) {
  EXPECT_EQ(GetFirstCdromDrive(fake.file_system), "");
  // D is a drive of another type and must be passed over; Z is optical too but comes after E.
  fake.file_system.drive_types['E'] = platform::kDriveCdRom;
  fake.file_system.drive_types['Z'] = platform::kDriveCdRom;
  fake.file_system.drive_types['D'] = platform::kDriveRemovable;
  EXPECT_EQ(GetFirstCdromDrive(fake.file_system), "E:\\");
}

TEST_F(SystemInformationTest, ProgramFilesFolderFollowsTheViewFlag) {
  // Keyed by registry value name and view flag, so the same folder can differ between the two
  // views.
  auto& folders = fake.shell_folders.current_version_folders;
  folders[{"ProgramFilesDir", platform::kKeyWow64_32Key}] = "C:\\Program Files (x86)";
  folders[{"ProgramFilesDir", platform::kKeyWow64_64Key}] = "C:\\Program Files";
  folders[{"CommonFilesDir", platform::kKeyWow64_64Key}] = "C:\\Program Files\\Common Files";
  fake.shell_folders.folders[5] = "C:\\Users\\Ann\\Documents";
  struct Case {
    uint32_t view;
    int csidl;
    const char* folder;
  };
  // Numbers 38 and 43 are answered from the registry values, 5 and 26 from the shell's folders. A
  // folder that is not found gives an empty text, not a lone backslash.
  const Case cases[] = {
      {platform::kKeyWow64_32Key, 38, "C:\\Program Files (x86)\\"},
      {platform::kKeyWow64_64Key, 38, "C:\\Program Files\\"},
      {platform::kKeyWow64_64Key, 43, "C:\\Program Files\\Common Files\\"},
      {platform::kKeyWow64_32Key, 43, ""},
      {0, 5, "C:\\Users\\Ann\\Documents\\"},
      {0, 26, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    EXPECT_EQ(GetSpecialFolder(fake.shell_folders, c.view, c.csidl), c.folder);
  }
}

TEST_F(SystemInformationTest, AppShortcutsFolder) {
  EXPECT_EQ(GetAppShortcutsFolder(fake.Seams(), 0), "");
  fake.shell_folders.folders[kCsidlLocalAppData] = "C:\\Users\\Ann\\AppData\\Local";
  // The local application data folder alone is not enough: without the registry's relative path
  // the answer stays empty.
  EXPECT_EQ(GetAppShortcutsFolder(fake.Seams(), 0), "");
  fake.registry.PutString(RootKey::kLocalMachine,
                          "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\"
                          "FolderDescriptions\\{A3918781-E5F2-4890-B3D9-A7E54332328C}",
                          "RelativePath", "Microsoft\\Windows\\Application Shortcuts");
  EXPECT_EQ(GetAppShortcutsFolder(fake.Seams(), 0),
            "C:\\Users\\Ann\\AppData\\Local\\Microsoft\\Windows\\Application Shortcuts\\");
  // Once this folder exists it wins over the registry's path, which is still set.
  fake.file_system.folders.insert(
      "C:\\Users\\Ann\\AppData\\Local\\Microsoft\\Windows\\Immersive Application Shortcuts");
  EXPECT_EQ(GetAppShortcutsFolder(fake.Seams(), 0),
            "C:\\Users\\Ann\\AppData\\Local\\Microsoft\\Windows\\Immersive Application "
            "Shortcuts\\");
}

TEST_F(SystemInformationTest, FileVersionNumbersAndMemory) {
  // Starts with nonzero numbers so that the failed call is seen to reset them.
  FileVersionNumbers version{1, 2, 3, 4, 5, 6};
  EXPECT_FALSE(GetFileVersionNumbers(info, "C:\\app.exe", version));
  EXPECT_EQ(version.major + version.minor + version.release + version.build, 0);
  EXPECT_EQ(version.version_ms + version.version_ls, 0u);
  // Each 32-bit half splits into two 16-bit numbers: 0x00060002 gives 6 and 2, 0x0ABC0011 gives
  // 0x0ABC and 0x11.
  info.file_versions["C:\\app.exe"] = {0x00060002, 0x0ABC0011};
  ASSERT_TRUE(GetFileVersionNumbers(info, "C:\\app.exe", version));
  EXPECT_EQ(version.major, 6);
  EXPECT_EQ(version.minor, 2);
  EXPECT_EQ(version.release, 0x0ABC);
  EXPECT_EQ(version.build, 0x11);

  info.memory = {.total_physical = 8,
                 .available_physical = 4,
                 .total_page_file = 16,
                 .available_page_file = 12,
                 .total_virtual = 32,
                 .available_virtual = 20};
  int64_t physical = 0;
  int64_t page_file = 0;
  int64_t virtual_memory = 0;
  GetMemoryStatus(info, true, physical, page_file, virtual_memory);
  // The totals add up to 56 and the available amounts to 36, so the sum shows which set was read.
  EXPECT_EQ(physical + page_file + virtual_memory, 8 + 16 + 32);
  GetMemoryStatus(info, false, physical, page_file, virtual_memory);
  EXPECT_EQ(physical, 4);
  EXPECT_EQ(page_file, 12);
  EXPECT_EQ(virtual_memory, 20);
}

}  // namespace
}  // namespace qex::sys_info
