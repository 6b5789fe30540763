/*
 * Puts three kinds of list component on native windows: a combo box, a list box and a list view
 * with check boxes. Data flows from the component's properties and the form's control state to the
 * window through ApplyAll, ApplyProperty and ApplyState. It comes back through Command or Notify,
 * which write the user's choice to the model before they raise the form's events. The view objects
 * hold no data, so one constant instance of each can serve many controls; what belongs to a single
 * control arrives in the Win32Control argument.
 */
#include "setup/dialogs/controls/lists/win32/win32_list_views.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>

#include "platform/win32/buffer_text.h"
#include "setup/dialogs/controls/win32/win32_control_host.h"
#include "setup/dialogs/host/control_access.h"
#include "setup/dialogs/host/pool_template.h"
#include "setup/text/path_texts.h"
#include "setup/text/scoped_flag.h"

namespace qex {
namespace {

// The height a combo box's window has beyond the control, for its drop-down list.
constexpr int kDropDownHeight = 200;

// The text of a list's or combo's item, read with the given length and text messages.
std::string ItemText(HWND window, LRESULT index, UINT length_message, UINT text_message) {
  // The extra byte takes the terminating null that the text message writes: an item of five
  // characters gets a buffer of six.
  std::string text(static_cast<size_t>(SendMessageA(window, length_message, index, 0)) + 1, '\0');
  const LRESULT length =
      SendMessageA(window, text_message, index, reinterpret_cast<LPARAM>(text.data()));
  // A failed read answers with a negative number (CB_ERR is -1), which has to become zero before
  // the cast, or it would turn into a huge unsigned length.
  return platform::BufferText(text.data(), static_cast<size_t>(std::max<LRESULT>(length, 0)),
                              text.size());
}

// A combo box of its own items.
class ComboWindow : public Win32ControlView {
 public:
  Win32WindowCreation Creation(const TDialogComponent& c) const override {
    // Only csDropDownList gives a box without an edit field; with any other style the user can
    // type a text that is not among the items.
    const bool list = TextProperty(c, "Style") == "csDropDownList";
    return {"COMBOBOX",
            static_cast<DWORD>(WS_TABSTOP | WS_VSCROLL | (list ? CBS_DROPDOWNLIST : CBS_DROPDOWN) |
                               CBS_AUTOHSCROLL),
            0, ""};
  }
  int ExtraHeight() const override { return kDropDownHeight; }
  void ApplyAll(Win32ControlHost& dialog, Win32Control& control) const override {
    ApplyProperty(dialog, control, "Items");
    ApplyProperty(dialog, control, "Text");
  }
  bool ApplyProperty(Win32ControlHost& dialog, Win32Control& control,
                     const std::string& property) const override {
    HWND window = control.window;
    const TDialogComponent& c = *control.component;
    if (property == "Text") {
      const std::string text = TextProperty(c, "Text");
      // Starting at -1 searches the whole list. The match ignores case, so the text "english"
      // selects an item "English".
      const LRESULT index = SendMessageA(window, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(text.c_str()));
      if (index != CB_ERR) {
        // A text found among the items is shown by selecting its item, which keeps the list's
        // selection in step with the text. A text that is not found can only go into the edit
        // field.
        SendMessageA(window, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
      } else if (WindowText(window) != text) {
        // The comparison before this call spares an edit field that already holds the text, since
        // setting it again would move the caret to the start while the user is typing.
        SetWindowTextA(window, text.c_str());
      }
    } else if (property == "ItemIndex") {
      // An index of -1 clears the selection. ApplyAll does not apply this property, so a new
      // window takes its first selection from Text.
      SendMessageA(window, CB_SETCURSEL, static_cast<WPARAM>(IntegerProperty(c, "ItemIndex")), 0);
    } else if (property == "Items") {
      // Resetting the content clears the selection and the edit field along with the items, so
      // Text has to be applied again once the new items are in.
      SendMessageA(window, CB_RESETCONTENT, 0, 0);
      for (const std::string& item : c.StringsProperty("Items")) {
        SendMessageA(window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
      }
      ApplyProperty(dialog, control, "Text");
    } else {
      return false;
    }
    return true;
  }
  void Command(Win32ControlHost& dialog, Win32Control& control, int code) const override {
    // A notification that comes while the syncing flag is up stems from the program's own writing
    // and is dropped; otherwise it would run the form's events as if the user had acted.
    if ((code != CBN_SELCHANGE && code != CBN_EDITCHANGE) || dialog.Syncing()) return;
    TDialogComponent& c = *control.component;
    HWND window = control.window;
    const LRESULT index = SendMessageA(window, CB_GETCURSEL, 0, 0);
    // At CBN_SELCHANGE the edit field still shows the previous text, so the new one is read from
    // the chosen list item. At CBN_EDITCHANGE the edit field is already up to date.
    const std::string text = code == CBN_SELCHANGE && index != CB_ERR
                                 ? ItemText(window, index, CB_GETLBTEXTLEN, CB_GETLBTEXT)
                                 : WindowText(window);
    {
      // The flag is up only for this inner block. It ends before Click and Change, so the form's
      // handlers do not run under it.
      const ScopedFlag syncing(dialog.Syncing());
      SetProperty(c, "Text", text);
      if (code == CBN_SELCHANGE) SetIntegerProperty(c, "ItemIndex", static_cast<int>(index));
    }
    // Choosing an item raises Click and then Change, while typing raises Change alone. Both find
    // the new text already in the model.
    if (code == CBN_SELCHANGE) dialog.Form().Click(c);
    dialog.Form().Change(c);
  }
};

// A list box of its own items, selected as the model says.
class ListWindow : public Win32ControlView {
 public:
  Win32WindowCreation Creation(const TDialogComponent& c) const override {
    Win32WindowCreation creation{"LISTBOX",
                                 WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                                 WS_EX_CLIENTEDGE, ""};
    if (BooleanProperty(c, "MultiSelect")) creation.style |= LBS_EXTENDEDSEL;
    return creation;
  }
  void ApplyAll(Win32ControlHost& dialog, Win32Control& control) const override {
    ApplyProperty(dialog, control, "Items");
    ApplyState(dialog, control);
  }
  bool ApplyProperty(Win32ControlHost& dialog, Win32Control& control,
                     const std::string& property) const override {
    if (property != "Items") return false;
    SendMessageA(control.window, LB_RESETCONTENT, 0, 0);
    for (const std::string& item : control.component->StringsProperty("Items")) {
      SendMessageA(control.window, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
    // Resetting the list has dropped its selection, so it is restored from the form's state after
    // the items are added.
    ApplyState(dialog, control);
    return true;
  }
  void ApplyState(Win32ControlHost& dialog, Win32Control& control) const override {
    const TDialogComponent& c = *control.component;
    const ControlState& state = dialog.Form().State(*control.component);
    HWND window = control.window;
    for (size_t i = 0; i < state.Selected.size(); ++i) {
      // LB_SETSEL works only on a multiple-selection box. A single-selection box refuses it and
      // gets its selection from ItemIndex below, where -1 means none.
      SendMessageA(window, LB_SETSEL, state.Selected[i], static_cast<LPARAM>(i));
    }
    if (!BooleanProperty(c, "MultiSelect")) {
      SendMessageA(window, LB_SETCURSEL, static_cast<WPARAM>(state.ItemIndex), 0);
    }
  }
  void Command(Win32ControlHost& dialog, Win32Control& control, int code) const override {
    if (code != LBN_SELCHANGE || dialog.Syncing()) return;
    TDialogComponent& c = *control.component;
    TPoolTemplate& form = dialog.Form();
    ControlState& state = form.State(c);
    HWND window = control.window;
    // The caret is on the item the user last acted on, which also gives one definite index when
    // several items are selected.
    const LRESULT index = SendMessageA(window, LB_GETCARETINDEX, 0, 0);
    const int count = static_cast<int>(SendMessageA(window, LB_GETCOUNT, 0, 0));
    // The selection is rebuilt from the window each time. With three items, the first and third
    // selected and the third clicked last, Selected becomes true, false, true and ItemIndex
    // becomes 2. A failed count of -1 gives an empty selection.
    state.Selected.assign(static_cast<size_t>(std::max(count, 0)), false);
    for (int i = 0; i < count; ++i) {
      state.Selected[static_cast<size_t>(i)] = SendMessageA(window, LB_GETSEL, i, 0) > 0;
    }
    state.ItemIndex = static_cast<int>(index);
    // Both state fields are complete by now, so a handler of the click reads the new selection.
    form.Click(c);
  }
};

// A list view with a check box on each item.
class CheckListWindow : public Win32ControlView {
 public:
  Win32WindowCreation Creation(const TDialogComponent&) const override {
    return {WC_LISTVIEWA,
            WS_TABSTOP | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
            WS_EX_CLIENTEDGE, ""};
  }
  void ApplyAll(Win32ControlHost& dialog, Win32Control& control) const override {
    // Switching check boxes on unchecks every item: that is no user's click (the dialog window
    // applies everything with its syncing flag raised).
    ListView_SetExtendedListViewStyle(control.window, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    // A list view in report mode shows its items only when it has a column, so one is added
    // although its header is hidden.
    LVCOLUMNA column{};
    column.mask = LVCF_WIDTH;
    // The column leaves room for a vertical scroll bar: a control 200 wide with a scroll bar of 17
    // gets 200 - 17 - 4 = 179. A very narrow control still gets 10.
    column.cx = std::max(
        10, IntegerProperty(*control.component, "Width") - GetSystemMetrics(SM_CXVSCROLL) - 4);
    SendMessageA(control.window, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
    ApplyProperty(dialog, control, "Items");
    ApplyState(dialog, control);
  }
  bool ApplyProperty(Win32ControlHost& dialog, Win32Control& control,
                     const std::string& property) const override {
    if (property != "Items") return false;
    const std::vector<std::string> items = control.component->StringsProperty("Items");
    ListView_DeleteAllItems(control.window);
    for (size_t i = 0; i < items.size(); ++i) {
      LVITEMA item{};
      item.mask = LVIF_TEXT;
      item.iItem = static_cast<int>(i);
      // The structure wants a non-const pointer because it also serves for reading texts;
      // inserting an item only reads from it.
      item.pszText = const_cast<char*>(items[i].c_str());
      SendMessageA(control.window, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    }
    // Inserted items start unchecked, so the checks are set again from the state.
    ApplyState(dialog, control);
    return true;
  }
  void ApplyState(Win32ControlHost& dialog, Win32Control& control) const override {
    const ControlState& state = dialog.Form().State(*control.component);
    for (size_t i = 0; i < state.Checked.size(); ++i) {
      ListView_SetCheckState(control.window, static_cast<int>(i), state.Checked[i]);
    }
  }
  // Records a change of check or selection in the state and passes it on to the form. The answer
  // is false in every case, also after a change was recorded.
  bool Notify(Win32ControlHost& dialog, Win32Control& control, const NMHDR& header) const override {
    if (header.code != LVN_ITEMCHANGED) return false;
    TDialogComponent& c = *control.component;
    ControlState& state = dialog.Form().State(c);
    const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
    // An item index of -1 means that the change concerns all items at once, so there is no single
    // entry to update.
    if (change.iItem < 0 || !(change.uChanged & LVIF_STATE)) return false;
    const size_t item = static_cast<size_t>(change.iItem);
    // The check box is a state image, number 1 when clear and 2 when checked. Checking an item
    // changes these bits from 0x1000 to 0x2000, and the exclusive or leaves 0x3000. A change of
    // focus alone leaves zero here.
    if ((change.uNewState ^ change.uOldState) & LVIS_STATEIMAGEMASK) {
      // The state may hold fewer entries than the list has items: checking item 3 while it is
      // empty makes four entries, the first three false.
      if (state.Checked.size() <= item) state.Checked.resize(item + 1, false);
      state.Checked[item] = ListView_GetCheckState(control.window, change.iItem) != 0;
      dialog.Form().ClickCheck(c);
    }
    // Only the step from unselected to selected counts as a click. Moving from item 1 to item 2
    // reports both items, but just the report for item 2 passes.
    if ((change.uNewState & LVIS_SELECTED) && !(change.uOldState & LVIS_SELECTED)) {
      state.ItemIndex = change.iItem;
      dialog.Form().Click(c);
    }
    return false;
  }
};

const ComboWindow kComboBoxWindow{};
const ListWindow kListBoxWindow{};
const CheckListWindow kCheckListWindow{};

}  // namespace

// The result points to a constant of this file, so the caller must not delete it. A view of
// another group gives null.
const Win32ControlView* Win32ListView(ControlView view) {
  switch (view) {
    case ControlView::kComboBox:
      return &kComboBoxWindow;
    case ControlView::kListBox:
      return &kListBoxWindow;
    case ControlView::kCheckList:
      return &kCheckListWindow;
    default:
      return nullptr;
  }
}

}  // namespace qex
