/*
 * Gives the shell tree, list and combo their behaviour independent of any window. Prepare names
 * the change handlers and sets the first folder, and LoadBound moves a control when its bound
 * value changes later. User actions take the other direction: ChooseShellFolder and
 * SelectShellItem write the control's state and then fire the event whose handler was named in
 * Prepare. DeclareShellControls makes the three classes known by name, so it has to run before a
 * form with such controls can use them.
 */
#include "setup/dialogs/controls/shell/shell_controls.h"

#include "setup/dialogs/controls/control_binder.h"
#include "setup/dialogs/host/control_access.h"
#include "setup/dialogs/runtime/dialog_runtime.h"
#include "setup/system/file_checks.h"
#include "setup/text/path_texts.h"

namespace qex {
namespace {

// A Tag-100 shell control shows the bound value when it is an existing folder.
void LoadBoundFolder(TPoolTemplate& form, TDialogComponent& c, const std::string& value) {
  // Any other value leaves the control where it is. After the file C:\Data\Docs\A.txt is stored, a
  // tree showing C:\Data\Docs stays there.
  if (!DirectoryExistsAnsi(*form.Runtime().ctx.seams.file_system, value)) return;
  form.State(c).Location = value;
  form.StateChanged(c);
}

// The shell tree and combo: the folder shown follows the bound folder, or on Tag 1 the target's
// existing part (the tree's also its parent).
class ShellFolderClass : public ControlClass {
 public:
  ShellFolderClass(ControlView view, const char* change_handler, bool parent_too)
      : view_(view), change_handler_(change_handler), parent_too_(parent_too) {}

  ControlView View() const override { return view_; }
  bool BufferedOnGlass() const override { return true; }
  void Prepare(ControlBinder& binder, TDialogComponent& c) const override {
    SetProperty(c, "OnChange", change_handler_);
    binder.FolderControl(c, parent_too_);
  }
  void Unprepare(TPoolTemplate&, TDialogComponent& c) const override {
    SetProperty(c, "OnChange", "");
  }
  void LoadBound(TPoolTemplate& form, TDialogComponent& c,
                 const std::string& value) const override {
    LoadBoundFolder(form, c, value);
  }

 private:
  ControlView view_;
  // Only the pointer is kept, so the text must outlive the object; the string literals passed
  // below do.
  const char* change_handler_;
  bool parent_too_;
};

// The shell list shows the bound folder, or the folder of a bound file, or on Tag 1 the
// target's existing part.
class ShellListClass : public ControlClass {
 public:
  ControlView View() const override { return ControlView::kShellList; }
  bool BufferedOnGlass() const override { return true; }
  void Prepare(ControlBinder& binder, TDialogComponent& c) const override {
    SetProperty(c, "OnChange", "PTShellList1Change");
    SetProperty(c, "OnFolderChanged", "PTShellList1FolderChanged");
    binder.GlassBuffering(c);
    std::optional<std::string> folder = binder.StartFolder(c, false);
    if (!folder) {
      // With no start folder the bound value may name a file: for C:\Data\Docs\A.txt the folder
      // part is tried, and taken only if it exists.
      if (std::optional<std::string> value = binder.BoundValue(c)) {
        if (binder.Exists(ExtractFilePath(*value))) folder = ExtractFilePath(*value);
      }
    }
    if (folder) binder.SetLocation(c, *folder);
  }
  void Unprepare(TPoolTemplate&, TDialogComponent& c) const override {
    SetProperty(c, "OnChange", "");
    SetProperty(c, "OnFolderChanged", "");
  }
  void LoadBound(TPoolTemplate& form, TDialogComponent& c,
                 const std::string& value) const override {
    LoadBoundFolder(form, c, value);
  }
};

const ShellFolderClass kShellTreeClass{ControlView::kShellTree, "PTShellTree1Change", true};
const ShellFolderClass kShellComboClass{ControlView::kShellCombo, "PTShellCombo1Change", false};
const ShellListClass kShellListClass{};

}  // namespace

void ChooseShellFolder(TPoolTemplate& form, TDialogComponent& control,
                       const platform::ShellItem& folder) {
  ControlState& state = form.State(control);
  // Both are stored because a folder such as the computer has an id but no path; its empty
  // Location makes ShownShellFolder fall back to ShellId.
  state.Location = folder.path;
  state.ShellId = folder.id;
  // A file selected earlier belongs to the folder being left.
  state.FileName.clear();
  form.StateChanged(control);
  // The state is complete before either event, so the handlers read the new folder. A list keeps
  // its plain change for selected items and reports an opened folder separately.
  if (form.ClassOf(control).View() == ControlView::kShellList) {
    form.FolderChanged(control);
  } else {
    form.Change(control);
  }
}

void SelectShellItem(TPoolTemplate& form, TDialogComponent& shell_list,
                     const platform::ShellItem& item) {
  // Location stays as it is, so the list goes on showing the same folder even when the selected
  // item is itself a folder.
  form.State(shell_list).FileName = item.path;
  form.Change(shell_list);
}

void DeclareShellControls(ControlClassTable& table) {
  table.Declare("TPTShellTree", kShellTreeClass);
  table.Declare("TPTShellList", kShellListClass);
  table.Declare("TPTShellCombo", kShellComboClass);
}

}  // namespace qex
