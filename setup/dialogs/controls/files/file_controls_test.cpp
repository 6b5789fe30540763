/*
 * Exercises the browsing controls on the fixture's fake file system, from the inside out. The
 * first test calls the listing functions alone, the second drives a page of linked controls
 * through the Choose functions, and the third loads one shared variable into three controls. The
 * second is a chain: each step starts from the folder, mask and variables left by the one before,
 * so its steps cannot be reordered or run alone.
 */
#include "setup/dialogs/controls/files/file_controls.h"

#include <functional>

#include "setup/dialogs/controls/files/folder_listing.h"
#include "setup/dialogs/controls/testing/browsing_fixture.h"

namespace qex {
namespace {

// The links run from Drives to Folders to Files to FileName, with Filter also leading to Files and
// Folders to FolderLabel. Each Hint names the variable in which the tests look for that control's
// value.
constexpr char kFilesPage[] = R"(object Browse: TPoolTemplate
  object Drives: TDriveComboBox
    Hint = 'DRIVE'
    DirList = Folders
  end
  object Folders: TDirectoryListBox
    Hint = 'FOLDER'
    Tag = 1
    FileList = Files
    DirLabel = FolderLabel
  end
  object FolderLabel: TLabel
  end
  object Filter: TFilterComboBox
    FileList = Files
    Filter = 'Text files (*.txt)|*.txt|All files (*.*)|*.*'
  end
  object Files: TFileListBox
    Hint = 'FILE'
    FileEdit = FileName
  end
  object FileName: TEdit
    Hint = 'FILENAME'
  end
  object Target: TEdit
    Hint = 'TARGETDIR'
    Tag = 2
  end
end)";

using FilesTest = BrowsingTest;

TEST_F(FilesTest, ListsShowWhatTheFileSystemHolds) {
  platform::FileSystem& fs = fake.file_system;
  std::vector<std::string> lines;
  for (const DirectoryEntry& entry : DirectoryListEntries(fs, "C:\\Data\\Docs\\")) {
    // Level becomes leading spaces, so one string checks depth, name, open mark and path together.
    lines.push_back(std::string(entry.Level, ' ') + entry.Name + (entry.Open ? " (open) " : " ") +
                    entry.Path);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"C:\\ (open) C:\\", " Data (open) C:\\Data",
                                             "  Docs (open) C:\\Data\\Docs",
                                             "   Old C:\\Data\\Docs\\Old"}));
  // C:\, Data and Docs are the open entries 0, 1 and 2; the closed subfolder Old does not count.
  EXPECT_EQ(CurrentDirectoryEntry(DirectoryListEntries(fs, "C:\\Data\\Docs")), 2);
  EXPECT_EQ(DirectoryListEntries(fs, "D:")[0].Path, "D:\\");

  const struct {
    const char* mask;
    const char* file_type;
    std::vector<std::string> names;
  } kFileCases[] = {
      {"*.txt", "[ftNormal]", {"A.txt", "b.txt"}},
      {"*.log; *.txt", "[ftNormal]", {"A.txt", "b.txt", "notes.log"}},
      {"*.txt;*.TXT", "[ftNormal]", {"A.txt", "b.txt"}},
      {"*.txt", "[ftHidden,ftNormal]", {"A.txt", "b.txt", "secret.txt"}},
      {"*.txt", "[ftHidden]", {"secret.txt"}},
      {"*.*", "[]", {}},
  };
  // "*.txt;*.TXT" finds each file twice but must list it once. ftHidden alone leaves out the
  // ordinary files, and an empty type set lists nothing even for "*.*".
  for (const auto& c : kFileCases) {
    SCOPED_TRACE(std::string(c.mask) + " " + c.file_type);
    EXPECT_EQ(FileListEntries(fs, "C:\\Data\\Docs", c.mask, c.file_type), c.names);
  }

  const std::vector<FilterEntry> filters =
      ReadFileFilter("Text files (*.txt)|*.txt|All files (*.*)|*.*|Dangling");
  // Five parts make two pairs, and the unpaired "Dangling" is dropped. ASSERT stops the test
  // before filters[1] is read from a shorter list.
  ASSERT_EQ(filters.size(), 2u);
  EXPECT_EQ(filters[1].Description, "All files (*.*)");
  EXPECT_EQ(filters[1].Mask, "*.*");
  EXPECT_TRUE(ReadFileFilter("").empty());
  EXPECT_EQ(DriveEntryText({'C', platform::kDriveFixed, "System", 0}, false), "c: [System]");
  EXPECT_EQ(DriveEntryText({'A', platform::kDriveRemovable, "", 0}, true), "A:");
}

// Each user action, one after the other, with the variables the handlers then hold and where
// the linked controls stand.
TEST_F(FilesTest, ChoicesFollowTheLinksAndStoreTheHandlersValues) {
  TPoolTemplate& form = Load("0", kFilesPage);
  // Preparing the dialog applies the Tag 1 start folder and the filter's first mask, which the
  // checks before the steps look at.
  runtime.PrepareDialog("0");
  form.FormShow();
  TDialogComponent& drives = Control(form, "Drives");
  TDialogComponent& folders = Control(form, "Folders");
  TDialogComponent& files = Control(form, "Files");
  // Tag 1 starts at the existing part of the target; the drive list and the file list follow.
  EXPECT_EQ(form.State(folders).Location, "C:\\Data");
  EXPECT_EQ(form.State(files).Location, "C:\\Data");
  EXPECT_EQ(TextProperty(Control(form, "FolderLabel"), "Caption"), "C:\\Data");
  EXPECT_EQ(TextProperty(files, "Mask"), "*.txt");

  const struct {
    const char* action;
    std::function<void()> act;
    std::vector<std::pair<const char*, const char*>> variables;
  } kSteps[] = {
      {"a folder opened below",
       [&] { ChooseDirectory(form, folders, "C:\\Data\\Docs\\"); },
       {{"FOLDER", "C:\\Data\\Docs"},
        {"TARGETDIR", "C:\\Data\\Docs\\New App"},
        {"FILENAME", "*.txt"}}},
      {"a file picked",
       [&] { ChooseFile(form, files, "A.txt"); },
       {{"FILE", "C:\\Data\\Docs\\A.txt"}, {"FILENAME", "A.txt"}}},
      {"another filter",
       [&] { ChooseFilter(form, Control(form, "Filter"), 1); },
       {{"FILE", "C:\\Data\\Docs\\A.txt"}, {"FILENAME", "*.*"}}},
      {"the root opened above",
       [&] { ChooseDirectory(form, folders, "C:\\"); },
       {{"FOLDER", "C:\\"}, {"TARGETDIR", "C:\\Data\\New App"}}},
      {"another drive",
       [&] { ChooseDrive(form, drives, 'd'); },
       {{"DRIVE", "d:\\"}, {"FOLDER", "D:\\"}, {"TARGETDIR", "D:\\New App"}}},
  };
  for (const auto& step : kSteps) {
    SCOPED_TRACE(step.action);
    step.act();
    // Just the variables listed for a step are checked. After the filter step FILE still holds
    // A.txt, because ApplyFilter fires no change event for the file list, while FILENAME becomes
    // "*.*" through the edit's event.
    for (const auto& [name, value] : step.variables) EXPECT_EQ(Var(name), value) << name;
    // Holds after steps that choose no folder too, since they leave both locations alone.
    EXPECT_EQ(form.State(files).Location, form.State(folders).Location);
  }
  EXPECT_EQ(TextProperty(Control(form, "Target"), "Text"), "D:\\New App");
  EXPECT_EQ(TextProperty(Control(form, "FolderLabel"), "Caption"), "D:\\");
  // A.txt was dropped when the filter changed, and no later step picks a file.
  EXPECT_TRUE(form.State(files).FileName.empty());

  // The drive list moves the folder list only to another drive.
  ChooseDirectory(form, folders, "D:\\Backup");
  // 'D' matches the first letter of "D:\Backup", so the list is not sent back to the root.
  ChooseDrive(form, drives, 'D');
  EXPECT_EQ(form.State(folders).Location, "D:\\Backup");
}

TEST_F(FilesTest, TagHundredControlsFollowTheirVariables) {
  TPoolTemplate& form = Load("0", R"(object Page: TPoolTemplate
  object Drives: TDriveComboBox
    Hint = 'WHERE'
    Tag = 100
    TextCase = tcUpperCase
  end
  object Folders: TDirectoryListBox
    Hint = 'WHERE'
    Tag = 100
    FileList = Files
  end
  object Files: TFileListBox
    Hint = 'WHERE'
    Tag = 100
  end
end)");
  runtime.PrepareDialog("0");
  // One file path serves two kinds of control: the combo takes its drive, in upper case because of
  // TextCase, and the file list selects the file itself.
  Set("WHERE", "C:\\Data\\Docs\\b.txt");
  form.LoadBoundControls();
  EXPECT_EQ(form.State(Control(form, "Drives")).Location, "C:\\");
  EXPECT_EQ(form.State(Control(form, "Files")).FileName, "C:\\Data\\Docs\\b.txt");
  // A folder in place of a file moves all three controls and clears the b.txt selected before.
  Set("WHERE", "D:\\Backup");
  form.LoadBoundControls();
  EXPECT_EQ(form.State(Control(form, "Drives")).Location, "D:\\");
  EXPECT_EQ(form.State(Control(form, "Folders")).Location, "D:\\Backup");
  EXPECT_EQ(form.State(Control(form, "Files")).Location, "D:\\Backup");
  EXPECT_TRUE(form.State(Control(form, "Files")).FileName.empty());
  // Reloading stores nothing.
  EXPECT_EQ(Var("WHERE"), "D:\\Backup");
}

}  // namespace
}  // namespace qex
