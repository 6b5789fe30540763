/*
 * Sets up the same small machine for each browsing test, once in the fake file system and once in
 * the fake shell namespace. The two are filled separately: folder checks read the first, while
 * walking, listing and ShellItemOf read the second. A test that adds a folder for both kinds of
 * use must therefore add it to both.
 */
#pragma once

#include <string>

#include "setup/dialogs/runtime/testing/dialog_runtime_fixture.h"

namespace qex {

// A machine to browse: drives C: ("System") and D: ("Backup"), C:\Data with the folders Docs
// (holding Old and a hidden Cache) and the files of Docs, on the file system and in the shell's
// namespace under the computer; the target folder C:\Data\New App does not exist yet.
class BrowsingTest : public DialogRuntimeTest {
 protected:
  // An id without a path: the item for it below has an empty path, which exercises the fallback
  // from Location to ShellId.
  static constexpr char kComputer[] = "::{20D04FE0-3AEA-1069-A2D8-08002B30309D}";

  void SetUp() override {
    DialogRuntimeTest::SetUp();
    for (const char* folder : {"C:\\Data", "C:\\Data\\Docs", "C:\\Data\\Docs\\Old",
                               "C:\\Data\\Docs\\Cache", "D:", "D:\\Backup"}) {
      fake.file_system.folders.insert(folder);
    }
    fake.file_system.file_attributes["C:\\Data\\Docs\\Cache"] = platform::kFileAttributeHidden;
    for (const char* file : {"C:\\Data\\Docs\\b.txt", "C:\\Data\\Docs\\A.txt",
                             "C:\\Data\\Docs\\notes.log", "C:\\Data\\Docs\\secret.txt"}) {
      fake.file_system.files[file] = "x";
    }
    fake.file_system.file_attributes["C:\\Data\\Docs\\secret.txt"] = platform::kFileAttributeHidden;
    // Only the last part is missing, so C:\Data is the existing part a Tag 1 control starts from,
    // and New App is what gets appended to a newly chosen folder.
    Set("TARGETDIR", "C:\\Data\\New App");

    platform::FakeShellNamespace& shell = fake.shell_namespace;
    // The first argument is the id of the parent, "" for the desktop. Cache, b.txt, secret.txt and
    // D:\Backup are on the file system only, so shell lookups cannot be used for them.
    shell.Add("", Folder(kComputer, "", "Computer"));
    shell.Add("", Folder("C:\\Users\\Test\\Documents", "C:\\Users\\Test\\Documents", "Documents"));
    shell.Add(kComputer, Folder("C:\\", "C:\\", "System (C:)"));
    shell.Add(kComputer, Folder("D:\\", "D:\\", "Backup (D:)"));
    shell.Add("C:\\", Folder("C:\\Data", "C:\\Data", "Data"));
    shell.Add("C:\\Data", Folder("C:\\Data\\Docs", "C:\\Data\\Docs", "Docs"));
    shell.Add("C:\\Data\\Docs", Folder("C:\\Data\\Docs\\Old", "C:\\Data\\Docs\\Old", "Old"));
    shell.Add("C:\\Data\\Docs", File("C:\\Data\\Docs\\A.txt", "A.txt"));
    shell.Add("C:\\Data\\Docs", File("C:\\Data\\Docs\\notes.log", "notes.log"));
    shell.drives_folder = kComputer;
    shell.drives = {{'C', platform::kDriveFixed, "System", 4},
                    {'D', platform::kDriveFixed, "Backup", 4}};
  }

  // Id and path are separate so that the computer can go without a path. Each folder claims
  // subfolders, even Old, which has none here.
  static platform::ShellItem Folder(const std::string& id, const std::string& path,
                                    const std::string& name) {
    platform::ShellItem item;
    item.id = id;
    item.path = path;
    item.display_name = name;
    item.icon = 1;
    item.open_icon = 2;
    item.folder = true;
    item.has_subfolders = true;
    return item;
  }
  // A file's id is its path; the folder flags and the open icon keep their defaults.
  static platform::ShellItem File(const std::string& path, const std::string& name) {
    platform::ShellItem item;
    item.id = path;
    item.path = path;
    item.display_name = name;
    item.icon = 3;
    return item;
  }
  // The id must have been added in SetUp or by the test, since the result is dereferenced without
  // a check.
  platform::ShellItem ShellItemOf(const std::string& id) { return *fake.shell_namespace.Item(id); }
};

}  // namespace qex
