#pragma once

#include <string>

#include "setup/dialogs/controls/control_registry.h"

namespace qex {

// TFileListBox, TDirectoryListBox, TDriveComboBox and TFilterComboBox.
void DeclareFileControls(ControlClassTable& table);

// What the user (or the binding) does to the file, folder, drive and filter controls. Each
// follows the control's links to the others (a drive combo's DirList, a directory list's
// FileList and DirLabel, a filter combo's FileList, a file list's FileEdit) and fires the change
// events of the controls whose value it changed, the linked ones first.

// The drive combo shows the drive of that letter (as its entries write it); its directory list,
// when that shows another drive, moves to the drive's root.
void ChooseDrive(TPoolTemplate& form, TDialogComponent& drive_combo, char letter);
// The directory list shows the folder; its file list that folder's files, its label the folder.
void ChooseDirectory(TPoolTemplate& form, TDialogComponent& directory_list,
                     const std::string& folder);
// The file list's selected file, a name in its folder ("" for none); its edit shows the name.
void ChooseFile(TPoolTemplate& form, TDialogComponent& file_list, const std::string& name);
// The filter combo's choice; its file list shows the files of the choice's mask.
void ChooseFilter(TPoolTemplate& form, TDialogComponent& filter_combo, int index);

}  // namespace qex
