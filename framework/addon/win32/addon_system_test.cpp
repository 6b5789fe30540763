// The add-on's folders and volume facts read from the system.

#include <gtest/gtest.h>
#include <shlobj.h>
#include <windows.h>

#include <string>

#include "framework/addon/app_settings.h"
#include "framework/addon/volume_info.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_shell_folders.h"
#include "platform/win32/win32_wide_files.h"

namespace framework::addon {
namespace {

// The expected values come from a direct system call, because they differ from machine to machine.
TEST(AddonSystemTest, VolumeOfDriveCIsTheSystemsOwn) {
  platform::Win32WideFiles files;
  const TVolumeInfo volume = GetVolumeInfo(files, 'C');

  // MAX_PATH + 1 characters is the largest buffer the call can use.
  wchar_t name[MAX_PATH + 1] = {};
  wchar_t file_system[MAX_PATH + 1] = {};
  DWORD serial = 0;
  DWORD max_component = 0;
  DWORD flags = 0;
  ASSERT_TRUE(GetVolumeInformationW(L"C:\\", name, MAX_PATH + 1, &serial, &max_component, &flags,
                                    file_system, MAX_PATH + 1));
  EXPECT_EQ(volume.VolumeName, platform::ToUtf8(name));
  EXPECT_EQ(volume.SerialNumber, serial);
  EXPECT_EQ(volume.MaxComponentLength, max_component);
  EXPECT_EQ(volume.FileSystemFlags, flags);
  EXPECT_EQ(volume.FileSystemName, platform::ToUtf8(file_system));
  EXPECT_FALSE(volume.FileSystemName.empty());
  // A name copied with its terminator or the rest of its buffer would contain a zero character.
  EXPECT_EQ(volume.FileSystemName.find('\0'), std::string::npos);
}

TEST(AddonSystemTest, DriveWithoutVolumeGivesTheFailureValues) {
  const DWORD drives = GetLogicalDrives();
  char letter = 0;
  // Bit 0 of the mask is A, so this goes from Z (25) down to D (3) and stops at the first clear
  // bit. With bit 25 clear, 'A' + 25 gives 'Z'.
  for (int i = 25; i >= 3 && letter == 0; --i) {
    if ((drives & (1u << i)) == 0) letter = static_cast<char>('A' + i);
  }
  // With all those letters in use there is no drive to test the failure on, so the test is
  // skipped, not failed.
  if (letter == 0) GTEST_SKIP() << "every drive letter from D to Z is taken";
  platform::Win32WideFiles files;
  const TVolumeInfo volume = GetVolumeInfo(files, letter);
  EXPECT_EQ(volume.VolumeName, "");
  EXPECT_EQ(volume.FileSystemName, "");
  EXPECT_EQ(volume.SerialNumber, 0xFFFFFFFFu);
  EXPECT_EQ(volume.MaxComponentLength, 0xFFFFFFFFu);
  EXPECT_EQ(volume.FileSystemFlags, 0xFFFFFFFFu);
}

TEST(AddonSystemTest, DataFolderMadeUnderTheSharedDocuments) {
  platform::Win32ShellFolders shell;
  platform::Win32WideFiles files;
  TAppSettings settings(shell, files);
  wchar_t documents[MAX_PATH + 1] = {};
  // Compared with S_OK exactly, because the call can also succeed with S_FALSE when the folder
  // does not exist.
  ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_COMMON_DOCUMENTS, nullptr, 0, documents), S_OK);
  const std::string app = settings.GetAppFolder();
  EXPECT_EQ(app, platform::ToUtf8(documents) + "\\Vendula dla TolmDOS");
  const std::string data_file = settings.GetDataFileName();
  EXPECT_EQ(data_file, app + "\\Dane\\VenduTolmDOS.dat");
  // Looked up only after GetDataFileName has run; the test itself makes no folder.
  const DWORD attributes = GetFileAttributesW(platform::ToWide(app + "\\Dane", CP_UTF8).c_str());
  // INVALID_FILE_ATTRIBUTES has all bits set, so without this check a missing folder would pass
  // the directory test below.
  ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
  EXPECT_NE(attributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
}

}  // namespace
}  // namespace framework::addon
