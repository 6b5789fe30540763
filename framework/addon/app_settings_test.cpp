/*
 * Checks the add-on's paths and the reading of a volume against fakes, so no real folder or drive
 * is touched. The fixture files a documents folder under the flag value that TAppSettings passes
 * to the shell. Its tests then look into the fake's set of folders to tell a path that was merely
 * named from one that was made. The volume test needs no settings and brings its own fake.
 */
#include "framework/addon/app_settings.h"

#include <gtest/gtest.h>

#include "framework/addon/volume_info.h"
#include "platform/fake/fake_shell_folders.h"
#include "platform/fake/fake_wide_files.h"
#include "unicode/utf8.h"

namespace framework::addon {
namespace {

std::u16string u16(const std::string& utf8) { return unicode::Utf8ToUtf16(utf8); }

// CSIDL_COMMON_DOCUMENTS with the flag that makes the shell create it.
constexpr int kCommonDocumentsCreated = 0x802E;

class AppSettingsTest : public ::testing::Test {
 protected:
  AppSettingsTest() {
    shell_.wide_folders[kCommonDocumentsCreated] = u"C:\\Users\\Public\\Documents";
  }

  platform::FakeShellFolders shell_;
  platform::FakeWideFiles files_;
  // Holds references to the two fakes, so they are declared before it and outlive it. A folder put
  // into shell_ later, as in the constructor's body, still counts because the shell is asked on
  // every call.
  TAppSettings settings_{shell_, files_};
};

TEST_F(AppSettingsTest, FoldersUnderTheSharedDocuments) {
  const std::string app = "C:\\Users\\Public\\Documents\\Vendula dla TolmDOS";
  EXPECT_EQ(settings_.GetAppFolder(), app);
  // A clean machine: the templates folder is named, not made.
  EXPECT_EQ(settings_.GetTemplatesFolder(), app + "\\Wzorce");
  // These two checks must come before GetDataFileName, which makes the Dane folder and its parent.
  EXPECT_FALSE(files_.folders.contains(u16(app + "\\Wzorce")));
  EXPECT_FALSE(files_.folders.contains(u16(app + "\\Dane")));
  // The data file's name makes the data folder with its parents.
  EXPECT_EQ(settings_.GetDataFileName(), app + "\\Dane\\VenduTolmDOS.dat");
  EXPECT_TRUE(files_.folders.contains(u16(app + "\\Dane")));
  EXPECT_TRUE(files_.folders.contains(u16(app)));
}

TEST_F(AppSettingsTest, PolishLettersInTheSharedFolder) {
  shell_.wide_folders[kCommonDocumentsCreated] = u"D:\\Dokumenty współdzielone";
  EXPECT_EQ(settings_.GetDataFolder(), "D:\\Dokumenty współdzielone\\Vendula dla TolmDOS\\Dane");
  EXPECT_TRUE(
      files_.folders.contains(u16("D:\\Dokumenty współdzielone\\Vendula dla TolmDOS\\Dane")));
}

TEST_F(AppSettingsTest, DataFolderNamedEvenWhenItCannotBeMade) {
  const std::string data = "C:\\Users\\Public\\Documents\\Vendula dla TolmDOS\\Dane";
  files_.failing_paths.insert(u16(data));
  // GetDataFolder drops the outcome of making the folder, so the path alone does not tell a caller
  // that the folder exists.
  EXPECT_EQ(settings_.GetDataFolder(), data);
  EXPECT_FALSE(files_.folders.contains(u16(data)));
}

TEST(VolumeInfoTest, ReadsTheVolumeOrGivesTheFailureValues) {
  platform::FakeWideFiles files;
  files.volumes[u"C:\\"] = {u"Dysk systemowy ł", 0x1234ABCD, 255, 0x00070006, u"NTFS"};
  const TVolumeInfo c = GetVolumeInfo(files, 'C');
  EXPECT_EQ(c.VolumeName, "Dysk systemowy ł");
  EXPECT_EQ(c.SerialNumber, 0x1234ABCDu);
  EXPECT_EQ(c.MaxComponentLength, 255u);
  EXPECT_EQ(c.FileSystemFlags, 0x00070006u);
  EXPECT_EQ(c.FileSystemName, "NTFS");

  // A drive without a volume, and characters that name no drive (the system is not asked).
  files.volumes[std::u16string(1, u'\0') + u":\\"] = files.volumes[u"C:\\"];
  // A volume is filed under the NUL root, so asking the system about '\0' would find it and these
  // checks would fail.
  for (char drive : {'Q', '\0', '?'}) {
    SCOPED_TRACE(static_cast<int>(drive));
    const TVolumeInfo none = GetVolumeInfo(files, drive);
    EXPECT_EQ(none.VolumeName, "");
    EXPECT_EQ(none.FileSystemName, "");
    EXPECT_EQ(none.SerialNumber, 0xFFFFFFFFu);
    EXPECT_EQ(none.MaxComponentLength, 0xFFFFFFFFu);
    EXPECT_EQ(none.FileSystemFlags, 0xFFFFFFFFu);
  }
}

}  // namespace
}  // namespace framework::addon
