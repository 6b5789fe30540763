#include "setup/dialogs/controls/lists/list_controls.h"

#include "setup/dialogs/controls/control_binder.h"
#include "setup/dialogs/controls/trees/feature_tree.h"
#include "setup/dialogs/forms/lines_text.h"
#include "setup/dialogs/host/control_access.h"
#include "setup/dialogs/runtime/dialog_runtime.h"
#include "setup/system/file_checks.h"
#include "setup/text/path_texts.h"
#include "setup/text/text.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

// The bound value selects the list box's item of that text.
class ListBoxClass : public ControlClass {
 public:
  ControlView View() const override { return ControlView::kListBox; }
  bool BufferedOnGlass() const override { return true; }
  void Prepare(ControlBinder& binder, TDialogComponent& c) const override {
    binder.GlassBuffering(c);
    binder.ItemsHandling(c);
    SetProperty(c, "OnClick", "ListBox1Click");
    const std::vector<std::string> items = c.StringsProperty("Items");
    ControlState& state = binder.Form().State(c);
    state.Selected.assign(items.size(), false);
    if (std::optional<std::string> value = binder.BoundValue(c)) {
      for (size_t i = 0; i < items.size(); ++i) {
        if (items[i] == *value) {
          state.Selected[i] = true;
          state.ItemIndex = static_cast<int>(i);
          break;
        }
      }
    }
    binder.Form().StateChanged(c);
  }
  void Unprepare(TPoolTemplate&, TDialogComponent& c) const override {
    SetProperty(c, "OnClick", "");
  }
};

// The bound value's lines check their items; Tag 1 lists the components.
class CheckListBoxClass : public ControlClass {
 public:
  ControlView View() const override { return ControlView::kCheckList; }
  bool BufferedOnGlass() const override { return true; }
  void Prepare(ControlBinder& binder, TDialogComponent& c) const override {
    binder.GlassBuffering(c);
    binder.ItemsHandling(c);
    SetProperty(c, "OnClick", "CheckListBox1Click");
    const std::vector<std::string> items = c.StringsProperty("Items");
    ControlState& state = binder.Form().State(c);
    state.Checked.assign(items.size(), false);
    if (std::optional<std::string> value = binder.BoundValue(c)) {
      for (const std::string& line : SplitLines(ExpandNewlines(*value))) {
        for (size_t i = 0; i < items.size(); ++i) {
          if (items[i] == line) state.Checked[i] = true;
        }
      }
    }
    if (Tag(c) == 1 || !HintOf(c).empty()) {
      SetProperty(c, "OnClickCheck", "CheckListBox1ClickCheck");
    }
    if (Tag(c) == 1) {
      ComponentListItems components = FillComponentCheckList(binder.Ctx());
      c.SetStringsProperty("Items", components.Items);
      state.Checked = std::move(components.Checked);
    }
    binder.Form().StateChanged(c);
  }
  void AfterPrepare(TPoolTemplate& form, TDialogComponent& c) const override {
    form.Click(c);
    if (Tag(c) == 1 || !HintOf(c).empty()) form.ClickCheck(c);
  }
  void Unprepare(TPoolTemplate&, TDialogComponent& c) const override {
    SetProperty(c, "OnClick", "");
  }
};

// A drop-down list selects the bound value's item (any case); else the value is the text.
class ComboBoxClass : public ControlClass {
 public:
  ControlView View() const override { return ControlView::kComboBox; }
  bool BufferedOnGlass() const override { return true; }
  void Prepare(ControlBinder& binder, TDialogComponent& c) const override {
    binder.GlassBuffering(c);
    binder.ItemsHandling(c);
    SetProperty(c, "OnChange", "ComboBox1Change");
    if (HintOf(c).empty()) return;
    SetProperty(c, "OnClick", "ComboBox1Click");
    std::optional<std::string> value = binder.BoundValue(c);
    if (!value) return;
    const std::vector<std::string> items = c.StringsProperty("Items");
    if (TextProperty(c, "Style") == "csDropDownList") {
      for (size_t i = 0; i < items.size(); ++i) {
        if (SameTextAscii(items[i], *value)) {
          SetIntegerProperty(c, "ItemIndex", static_cast<int>(i));
          SetProperty(c, "Text", items[i]);
          return;
        }
      }
    }
    SetProperty(c, "Text", *value);
  }
  void Unprepare(TPoolTemplate&, TDialogComponent& c) const override {
    SetProperty(c, "OnChange", "");
  }
};

// The file list shows the bound file's folder, or on Tag 1 the target's existing part.
class FileListClass : public ControlClass {
 public:
  ControlView View() const override { return ControlView::kFileList; }
  bool BufferedOnGlass() const override { return true; }
  void Prepare(ControlBinder& binder, TDialogComponent& c) const override {
    binder.GlassBuffering(c);
    SetProperty(c, "OnChange", "FileListBox1Change");
    if (std::optional<std::string> value = binder.BoundValue(c)) {
      const std::string folder = ExtractFilePath(*value);
      if (binder.Exists(folder)) binder.SetLocation(c, folder);
    }
    if (Tag(c) == 1 && binder.Exists(binder.TargetExisting())) {
      binder.SetLocation(c, binder.TargetExisting());
    }
  }
  void Unprepare(TPoolTemplate&, TDialogComponent& c) const override {
    SetProperty(c, "OnChange", "");
  }
  void LoadBound(TPoolTemplate& form, TDialogComponent& c,
                 const std::string& value) const override {
    RunContext& ctx = form.Runtime().ctx;
    const bool folder = DirectoryExistsAnsi(*ctx.seams.file_system, value);
    if (!folder && !FileExistsAnsi(*ctx.seams.file_system, value)) return;
    form.State(c).Location = folder ? value : ExtractFilePath(value);
    form.State(c).FileName = folder ? "" : value;
    form.StateChanged(c);
  }
};

// The drive list shows the bound value's drive, or on Tag 1 the target's.
class DriveComboClass : public ControlClass {
 public:
  ControlView View() const override { return ControlView::kDriveCombo; }
  bool BufferedOnGlass() const override { return true; }
  void Prepare(ControlBinder& binder, TDialogComponent& c) const override {
    binder.GlassBuffering(c);
    SetProperty(c, "OnChange", "DriveComboBox1Change");
    if (std::optional<std::string> value = binder.BoundValue(c); value && !value->empty()) {
      const std::string root = value->substr(0, 1) + ":\\";
      if (binder.Exists(root)) binder.SetLocation(c, root);
    }
    if (Tag(c) == 1 && !binder.TargetExisting().empty()) {
      binder.SetLocation(c, binder.TargetExisting().substr(0, 1) + ":\\");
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
    form.State(c).Location = value.substr(0, 1) + ":\\";
    form.StateChanged(c);
  }
};

// Directory list, shell list and shell combo: the folder shown follows the bound folder.
class FolderListClass : public ControlClass {
 public:
  FolderListClass(ControlView view, const char* change_handler, bool parent_too)
      : view_(view), change_handler_(change_handler), parent_too_(parent_too) {}

  ControlView View() const override { return view_; }
  bool BufferedOnGlass() const override { return true; }
  void Prepare(ControlBinder& binder, TDialogComponent& c) const override {
    SetProperty(c, "OnChange", change_handler_);
    if (view_ == ControlView::kShellList) {
      SetProperty(c, "OnFolderChanged", "PTShellList1FolderChanged");
    }
    binder.FolderControl(c, parent_too_);
  }
  void Unprepare(TPoolTemplate&, TDialogComponent& c) const override {
    SetProperty(c, "OnChange", "");
    if (view_ == ControlView::kShellList) SetProperty(c, "OnFolderChanged", "");
  }
  void LoadBound(TPoolTemplate& form, TDialogComponent& c,
                 const std::string& value) const override {
    LoadBoundFolder(form, c, value);
  }

 private:
  ControlView view_;
  const char* change_handler_;
  bool parent_too_;
};

// The filter combo is shown, and bound to nothing.
class FilterComboClass : public ControlClass {
 public:
  ControlView View() const override { return ControlView::kFolderCombo; }
  bool BufferedOnGlass() const override { return true; }
};

const ListBoxClass kListBoxClass{};
const CheckListBoxClass kCheckListBoxClass{};
const ComboBoxClass kComboBoxClass{};
const FileListClass kFileListClass{};
const DriveComboClass kDriveComboClass{};
const FolderListClass kDirectoryListClass{ControlView::kFolderList, "DirectoryListBox1Change",
                                          true};
const FolderListClass kShellListClass{ControlView::kShellList, "PTShellList1Change", false};
const FolderListClass kShellComboClass{ControlView::kFolderCombo, "PTShellCombo1Change", false};
const FilterComboClass kFilterComboClass{};

}  // namespace

void LoadBoundFolder(TPoolTemplate& form, TDialogComponent& c, const std::string& value) {
  if (!DirectoryExistsAnsi(*form.Runtime().ctx.seams.file_system, value)) return;
  form.State(c).Location = value;
  form.StateChanged(c);
}

void DeclareListControls(ControlClassTable& table) {
  table.Declare("TListBox", kListBoxClass);
  table.Declare("TCheckListBox", kCheckListBoxClass);
  table.Declare("TComboBox", kComboBoxClass);
  table.Declare("TFileListBox", kFileListClass);
  table.Declare("TDirectoryListBox", kDirectoryListClass);
  table.Declare("TDriveComboBox", kDriveComboClass);
  table.Declare("TFilterComboBox", kFilterComboClass);
  table.Declare("TPTShellList", kShellListClass);
  table.Declare("TPTShellCombo", kShellComboClass);
}

}  // namespace qex
