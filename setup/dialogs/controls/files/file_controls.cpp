/*
 * Carries a choice made in one file browsing control along its link properties to the others. A
 * drive choice goes to the directory list, which hands its folder to the file list and a label;
 * the file list and the filter write to an edit. Location, FileName and ItemIndex live in the
 * form's ControlState, while Mask, Text and Caption are component properties. State is stored
 * before links are followed, since the helpers read it back. The drive and directory classes bind
 * through the public Choose functions, which end with the control's own change event; the file
 * list and filter classes use the inner helpers, which leave that event out.
 */
#include "setup/dialogs/controls/files/file_controls.h"

#include "setup/dialogs/controls/control_binder.h"
#include "setup/dialogs/controls/files/folder_listing.h"
#include "setup/dialogs/host/control_access.h"
#include "setup/dialogs/runtime/dialog_runtime.h"
#include "setup/system/file_checks.h"
#include "setup/text/path_texts.h"
#include "setup/text/text.h"

namespace qex {
namespace {

// The control a link property names, when it has the property the link shows in (or is of the
// view the link drives).
TDialogComponent* LinkedWith(TPoolTemplate& form, const TDialogComponent& c, const char* link,
                             const char* shown_in) {
  // An empty link, a name the form does not know and a component without the property all give
  // nullptr, so callers treat a broken link like an absent one.
  const std::string name = TextProperty(c, link);
  if (name.empty()) return nullptr;
  TDialogComponent* linked = form.Form().FindComponent(name);
  return linked != nullptr && linked->HasProperty(shown_in) ? linked : nullptr;
}

// Selects by view instead of by property, because callers go on to move the result as a directory
// list or to change its folder or mask as a file list.
TDialogComponent* Linked(TPoolTemplate& form, const TDialogComponent& c, const char* link,
                         ControlView view) {
  const std::string name = TextProperty(c, link);
  if (name.empty()) return nullptr;
  TDialogComponent* linked = form.Form().FindComponent(name);
  return linked != nullptr && form.ClassOf(*linked).View() == view ? linked : nullptr;
}

// A drive letter as the drive combo writes it (its TextCase).
char ComboLetter(const TDialogComponent& drive_combo, char letter) {
  // Any value other than tcUpperCase gives lower case: 'C' becomes 'c'.
  return TextProperty(drive_combo, "TextCase") == "tcUpperCase" ? AsciiUpper(letter)
                                                                : AsciiLower(letter);
}

// The file list's edit shows the selected file's name, else the list's mask.
void ShowInFileEdit(TPoolTemplate& form, TDialogComponent& file_list, bool fire) {
  TDialogComponent* edit = LinkedWith(form, file_list, "FileEdit", "Text");
  if (edit == nullptr) return;
  const std::string& file = form.State(file_list).FileName;
  // With FileName "C:\Data\Docs\A.txt" the edit gets "A.txt"; with no file selected it gets the
  // mask, such as "*.txt".
  SetProperty(*edit, "Text",
              file.empty() ? TextProperty(file_list, "Mask") : ExtractFileName(file));
  if (fire) form.Change(*edit);
}

// The file list shows the folder's files; a file of another folder is no longer selected.
void ShowFileFolder(TPoolTemplate& form, TDialogComponent& file_list, const std::string& folder) {
  ControlState& state = form.State(file_list);
  state.Location = FolderPathText(folder);
  // Location must be stored first, as the comparison reads it. The added backslash matches the one
  // ExtractFilePath leaves at the end, so "C:\Data\Docs\A.txt" stays selected when the folder is
  // "c:\data\docs" and is dropped for "C:\Data".
  if (!SameTextAscii(ExtractFilePath(state.FileName), AddBackslash(state.Location))) {
    state.FileName.clear();
  }
  form.StateChanged(file_list);
  ShowInFileEdit(form, file_list, true);
}

// The filter's choice as the mask of its file list.
void ApplyFilter(TPoolTemplate& form, TDialogComponent& filter_combo) {
  const std::vector<FilterEntry> filters = ReadFileFilter(TextProperty(filter_combo, "Filter"));
  const int index = form.State(filter_combo).ItemIndex;
  TDialogComponent* files = Linked(form, filter_combo, "FileList", ControlView::kFileList);
  // The index is -1 when the filter has no entries. Testing for a negative value before the cast
  // keeps it from turning into a huge size_t.
  if (files == nullptr || index < 0 || static_cast<size_t>(index) >= filters.size()) return;
  // An unchanged mask ends here, so the selected file and the edit stay as they are.
  if (TextProperty(*files, "Mask") == filters[index].Mask) return;
  // The new mask clears the selected file through FileListClass::PropertyChanged, so the edit then
  // shows the mask and not the old name. Only the edit's change event fires, not the file list's.
  SetProperty(*files, "Mask", filters[index].Mask);
  ShowInFileEdit(form, *files, true);
}

// The folder the controls show before anything binds them: the folder the dialog was read
// from, as the system's file controls start in the current folder.
std::string FirstFolder(TPoolTemplate& form) { return FolderPathText(form.Runtime().DialogFolder); }

// The file list shows the bound file's folder, or on Tag 1 the target's existing part.
class FileListClass : public ControlClass {
 public:
  ControlView View() const override { return ControlView::kFileList; }
  bool BufferedOnGlass() const override { return true; }
  void Loaded(TPoolTemplate& form, TDialogComponent& c) const override {
    form.State(c).Location = FirstFolder(form);
  }
  void Prepare(ControlBinder& binder, TDialogComponent& c) const override {
    binder.GlassBuffering(c);
    SetProperty(c, "OnChange", "FileListBox1Change");
    // Just the folder part of the bound value is used here; unlike LoadBound, this selects no
    // file.
    if (std::optional<std::string> value = binder.BoundValue(c)) {
      const std::string folder = ExtractFilePath(*value);
      if (binder.Exists(folder)) ShowFileFolder(binder.Form(), c, folder);
    }
    // Comes after the bound value, so with Tag 1 an existing target folder replaces the folder
    // chosen above.
    if (Tag(c) == 1 && binder.Exists(binder.TargetExisting())) {
      ShowFileFolder(binder.Form(), c, binder.TargetExisting());
    }
  }
  void Unprepare(TPoolTemplate&, TDialogComponent& c) const override {
    SetProperty(c, "OnChange", "");
  }
  void LoadBound(TPoolTemplate& form, TDialogComponent& c,
                 const std::string& value) const override {
    platform::FileSystem& fs = *form.Runtime().ctx.seams.file_system;
    const bool folder = DirectoryExistsAnsi(fs, value);
    if (!folder && !FileExistsAnsi(fs, value)) return;
    // Set before ShowFileFolder, which keeps the name because its folder matches the one passed.
    // "C:\Data\Docs\b.txt" selects that file; "D:\Backup", a folder, clears the selection and
    // moves the list there. A value that is neither has already returned.
    form.State(c).FileName = folder ? "" : value;
    ShowFileFolder(form, c, folder ? value : ExtractFilePath(value));
  }
  void PropertyChanged(TPoolTemplate& form, TDialogComponent& c,
                       const std::string& property) const override {
    // A file picked under the old mask may not match the new one. ApplyFilter relies on this to
    // empty the name before it updates the edit.
    if (property == "Mask") form.State(c).FileName.clear();
  }
};

// The directory list shows the bound folder, or on Tag 1 the target's existing part or its
// parent.
class DirectoryListClass : public ControlClass {
 public:
  ControlView View() const override { return ControlView::kDirectoryList; }
  bool BufferedOnGlass() const override { return true; }
  void Loaded(TPoolTemplate& form, TDialogComponent& c) const override {
    form.State(c).Location = FirstFolder(form);
  }
  void Prepare(ControlBinder& binder, TDialogComponent& c) const override {
    binder.GlassBuffering(c);
    // The handler is named before ChooseDirectory runs, since that call ends by firing the list's
    // change event.
    SetProperty(c, "OnChange", "DirectoryListBox1Change");
    if (std::optional<std::string> folder = binder.StartFolder(c, true)) {
      ChooseDirectory(binder.Form(), c, *folder);
    }
  }
  void Unprepare(TPoolTemplate&, TDialogComponent& c) const override {
    SetProperty(c, "OnChange", "");
  }
  void LoadBound(TPoolTemplate& form, TDialogComponent& c,
                 const std::string& value) const override {
    // A value that is no existing folder, a file's path included, leaves the list where it stands.
    if (DirectoryExistsAnsi(*form.Runtime().ctx.seams.file_system, value)) {
      ChooseDirectory(form, c, value);
    }
  }
};

// The drive combo shows the bound value's drive, or on Tag 1 the target's.
class DriveComboClass : public ControlClass {
 public:
  ControlView View() const override { return ControlView::kDriveCombo; }
  bool BufferedOnGlass() const override { return true; }
  void Loaded(TPoolTemplate& form, TDialogComponent& c) const override {
    const std::string folder = FirstFolder(form);
    // "C:\Data" gives "c:\", or "C:\" with tcUpperCase. A folder without a drive letter leaves
    // Location untouched.
    if (folder.size() > 1 && folder[1] == ':') {
      form.State(c).Location = std::string(1, ComboLetter(c, folder[0])) + ":\\";
    }
  }
  void Prepare(ControlBinder& binder, TDialogComponent& c) const override {
    binder.GlassBuffering(c);
    SetProperty(c, "OnChange", "DriveComboBox1Change");
    if (std::optional<std::string> value = binder.BoundValue(c); value && !value->empty()) {
      // Only the value's first character counts: "D:\Backup" checks and then chooses drive D.
      if (binder.Exists(value->substr(0, 1) + ":\\")) {
        ChooseDrive(binder.Form(), c, ComboLetter(c, (*value)[0]));
      }
    }
    // Runs after the bound value and so overrides its drive. The check for an empty text protects
    // the read of the first character.
    if (Tag(c) == 1 && !binder.TargetExisting().empty()) {
      ChooseDrive(binder.Form(), c, ComboLetter(c, binder.TargetExisting()[0]));
    }
  }
  void Unprepare(TPoolTemplate&, TDialogComponent& c) const override {
    SetProperty(c, "OnChange", "");
  }
  void LoadBound(TPoolTemplate& form, TDialogComponent& c,
                 const std::string& value) const override {
    if (value.empty() ||
        !DirectoryExistsAnsi(*form.Runtime().ctx.seams.file_system, value.substr(0, 1) + ":\\")) {
      return;
    }
    ChooseDrive(form, c, ComboLetter(c, value[0]));
  }
};

// The filter combo starts on its first choice and gives its file list the choice's mask.
class FilterComboClass : public ControlClass {
 public:
  ControlView View() const override { return ControlView::kFilterCombo; }
  bool BufferedOnGlass() const override { return true; }
  void Loaded(TPoolTemplate& form, TDialogComponent& c) const override {
    // -1 means no choice, which ApplyFilter ignores.
    form.State(c).ItemIndex = ReadFileFilter(TextProperty(c, "Filter")).empty() ? -1 : 0;
  }
  void Prepare(ControlBinder& binder, TDialogComponent& c) const override {
    binder.GlassBuffering(c);
    // ApplyFilter rather than ChooseFilter: the file list gets its first mask without a change
    // event from the combo.
    ApplyFilter(binder.Form(), c);
  }
};

// One instance of each class serves all controls of its kind. That works because the classes have
// no fields; whatever belongs to a single control is in the form's state for it.
const FileListClass kFileListClass{};
const DirectoryListClass kDirectoryListClass{};
const DriveComboClass kDriveComboClass{};
const FilterComboClass kFilterComboClass{};

}  // namespace

void ChooseDrive(TPoolTemplate& form, TDialogComponent& drive_combo, char letter) {
  // The letter is stored as given, so the callers above pass it through ComboLetter first.
  form.State(drive_combo).Location = std::string(1, letter) + ":\\";
  form.StateChanged(drive_combo);
  if (TDialogComponent* list = Linked(form, drive_combo, "DirList", ControlView::kDirectoryList)) {
    const std::string& shown = form.State(*list).Location;
    // Compares drive letters only, in any case. A list at "D:\Backup" stays there for 'D' or 'd',
    // while one at "C:\Data" moves to "D:\". A list with no location yet moves too.
    if (shown.empty() || AsciiLower(shown[0]) != AsciiLower(letter)) {
      ChooseDirectory(form, *list, std::string(1, AsciiUpper(letter)) + ":\\");
    }
  }
  form.Change(drive_combo);
}

void ChooseDirectory(TPoolTemplate& form, TDialogComponent& directory_list,
                     const std::string& folder) {
  // Normalised once so that the state, the file list and the label agree: "C:\Data\Docs\" becomes
  // "C:\Data\Docs" and "D:" becomes "D:\".
  const std::string path = FolderPathText(folder);
  form.State(directory_list).Location = path;
  form.StateChanged(directory_list);
  if (TDialogComponent* files = Linked(form, directory_list, "FileList", ControlView::kFileList)) {
    ShowFileFolder(form, *files, path);
  }
  if (TDialogComponent* label = LinkedWith(form, directory_list, "DirLabel", "Caption")) {
    SetProperty(*label, "Caption", path);
  }
  // Fired last, so a handler finds the file list and label already on the new folder.
  form.Change(directory_list);
}

void ChooseFile(TPoolTemplate& form, TDialogComponent& file_list, const std::string& name) {
  ControlState& state = form.State(file_list);
  // An empty name clears the selection, and the edit falls back to the mask. Otherwise "A.txt" in
  // "C:\Data\Docs" becomes "C:\Data\Docs\A.txt".
  state.FileName = name.empty() ? "" : AddBackslash(state.Location) + name;
  form.StateChanged(file_list);
  ShowInFileEdit(form, file_list, true);
  form.Change(file_list);
}

void ChooseFilter(TPoolTemplate& form, TDialogComponent& filter_combo, int index) {
  // Stored without a range check; ApplyFilter reads it back from the state and ignores an index
  // outside the filter's entries.
  form.State(filter_combo).ItemIndex = index;
  form.StateChanged(filter_combo);
  ApplyFilter(form, filter_combo);
  form.Change(filter_combo);
}

void DeclareFileControls(ControlClassTable& table) {
  // The names are the class names written in the dialog text, as in "object Files: TFileListBox".
  table.Declare("TFileListBox", kFileListClass);
  table.Declare("TDirectoryListBox", kDirectoryListClass);
  table.Declare("TDriveComboBox", kDriveComboClass);
  table.Declare("TFilterComboBox", kFilterComboClass);
}

}  // namespace qex
