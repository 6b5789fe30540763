/*
 * Carries a control's bound value into the selection, check marks or text of list boxes, check
 * lists and combo boxes. Prepare lets the binder handle the items first and only then reads them
 * back, because the value is matched by position in that list. The list box and check list keep
 * the result in the form's ControlState and report it with StateChanged; the combo box writes it
 * to the component's own properties. DeclareListControls ties each type name to its shared object.
 */
#include "setup/dialogs/controls/lists/list_controls.h"

#include "setup/dialogs/controls/control_binder.h"
#include "setup/dialogs/controls/trees/feature_tree.h"
#include "setup/dialogs/forms/lines_text.h"
#include "setup/dialogs/host/control_access.h"
#include "setup/dialogs/runtime/dialog_runtime.h"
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
    // One flag per item, all cleared first, so a selection from an earlier Prepare doesn't
    // survive.
    state.Selected.assign(items.size(), false);
    if (std::optional<std::string> value = binder.BoundValue(c)) {
      for (size_t i = 0; i < items.size(); ++i) {
        // The match is exact, and the first one ends the search: items A, B, B with the value B
        // give Selected false, true, false and ItemIndex 1. Without a match ItemIndex keeps its
        // former value.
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
          // No break here, so duplicates of a line are all checked. Items A, B, C with a value of
          // the lines A and C give true, false, true; a line that matches no item is ignored.
          if (items[i] == line) state.Checked[i] = true;
        }
      }
    }
    if (Tag(c) == 1 || !HintOf(c).empty()) {
      SetProperty(c, "OnClickCheck", "CheckListBox1ClickCheck");
    }
    // Replaces both the items and the checks made from the bound value. The two must change
    // together, since Checked is indexed by item.
    if (Tag(c) == 1) {
      ComponentListItems components = FillComponentCheckList(binder.Ctx());
      c.SetStringsProperty("Items", components.Items);
      state.Checked = std::move(components.Checked);
    }
    binder.Form().StateChanged(c);
  }
  // Runs the click handlers once for the initial state, so it must follow Prepare, which names
  // them. The condition for ClickCheck is the same one under which Prepare sets OnClickCheck.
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
    // Without a hint the combo box gets just its change handler, and its text and selection stay
    // as they are.
    if (HintOf(c).empty()) return;
    SetProperty(c, "OnClick", "ComboBox1Click");
    std::optional<std::string> value = binder.BoundValue(c);
    if (!value) return;
    const std::vector<std::string> items = c.StringsProperty("Items");
    if (TextProperty(c, "Style") == "csDropDownList") {
      for (size_t i = 0; i < items.size(); ++i) {
        // The text takes the item's spelling, not the value's: FULL selects an item Full and shows
        // Full.
        if (SameTextAscii(items[i], *value)) {
          SetIntegerProperty(c, "ItemIndex", static_cast<int>(i));
          SetProperty(c, "Text", items[i]);
          return;
        }
      }
    }
    // Also reached by a drop-down list whose items don't include the value; its ItemIndex is then
    // left alone.
    SetProperty(c, "Text", *value);
  }
  void Unprepare(TPoolTemplate&, TDialogComponent& c) const override {
    SetProperty(c, "OnChange", "");
  }
};

const ListBoxClass kListBoxClass{};
const CheckListBoxClass kCheckListBoxClass{};
const ComboBoxClass kComboBoxClass{};

}  // namespace

void DeclareListControls(ControlClassTable& table) {
  table.Declare("TListBox", kListBoxClass);
  table.Declare("TCheckListBox", kCheckListBoxClass);
  table.Declare("TComboBox", kComboBoxClass);
}

}  // namespace qex
