/*
 * Shows the shell tree, list and combo as Windows common controls. ApplyAll fills a new window and
 * ends in ApplyState, which brings the window in line with the control's state and does little or
 * nothing when the folder is already shown. Notifications go the other way: they look up the shell
 * item behind a node or row and pass it to ChooseShellFolder or SelectShellItem, which change the
 * state. The view objects hold no data of their own; what belongs to one control, above all the
 * items behind its nodes or rows, lives in its extra.
 */
#include "setup/dialogs/controls/shell/win32/win32_shell_views.h"

#include <algorithm>
#include <map>
#include <set>

#include "setup/dialogs/controls/shell/shell_controls.h"
#include "setup/dialogs/controls/shell/shell_navigation.h"
#include "setup/dialogs/controls/win32/win32_control_host.h"
#include "setup/dialogs/controls/win32/win32_icon_lines.h"
#include "setup/dialogs/host/control_access.h"
#include "setup/dialogs/runtime/dialog_runtime.h"

namespace qex {
namespace {

// The height a combo box's window has beyond the control, for its drop-down list.
constexpr int kShellDropDownHeight = 240;
// The indentation of each level of a shell combo.
constexpr int kShellLevelIndent = 10;

platform::ShellNamespace& ShellOf(Win32ControlHost& dialog) {
  return *dialog.Form().Runtime().ctx.seams.shell_namespace;
}

// ---- Tree ---------------------------------------------------------------------------------------

struct ShellTreeExtra : Win32ControlExtra {
  // Holds an entry for each node Insert created, until the window reports the node deleted.
  std::map<HTREEITEM, platform::ShellItem> items;
  // Nodes whose folders were read.
  std::set<HTREEITEM> loaded;
  // Stays null when the namespace gives no desktop item; ApplyState then has nothing to walk.
  HTREEITEM root = nullptr;
};

// The namespace from the desktop down, each folder read when it is first opened; selecting a
// folder shows it. The keys are the tree's own (the arrows open, close and move, Backspace
// selects the parent).
class ShellTreeWindow : public Win32ControlView {
 public:
  Win32WindowCreation Creation(const TDialogComponent&) const override {
    return {WC_TREEVIEWA,
            WS_TABSTOP | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
            WS_EX_CLIENTEDGE, ""};
  }
  void ApplyAll(Win32ControlHost& dialog, Win32Control& control) const override {
    auto& extra = ExtraOf<ShellTreeExtra>(control);
    TreeView_SetImageList(control.window, SystemSmallImages(), TVSIL_NORMAL);
    if (std::optional<platform::ShellItem> desktop = ShellOf(dialog).Item("")) {
      extra.root = Insert(control, TVI_ROOT, *desktop);
      // Loading first gives the root its children before it is opened, and the load asked for by
      // the expand notification then finds the node already read.
      Load(dialog, control, extra.root);
      TreeView_Expand(control.window, extra.root, TVE_EXPAND);
    }
    ApplyState(dialog, control);
  }
  void ApplyState(Win32ControlHost& dialog, Win32Control& control) const override {
    auto& extra = ExtraOf<ShellTreeExtra>(control);
    const ControlState& state = dialog.Form().State(*control.component);
    HWND window = control.window;
    HTREEITEM selected = TreeView_GetSelection(window);
    // Keeps the user's own selection. A folder can be reached in two places, such as Documents on
    // the desktop and below its drive, and walking the chain again could jump to the other node.
    if (selected != nullptr && extra.items.contains(selected) &&
        ShowsShellItem(state, extra.items[selected])) {
      return;
    }
    HTREEITEM node = extra.root;
    if (node == nullptr) return;
    const std::vector<std::string> chain = ShellChain(ShellOf(dialog), ShownShellFolder(state));
    // Entry 0 is the desktop, which is the root node. For C:\Data the chain is "", the computer,
    // C:\, C:\Data, so three steps lead down.
    for (size_t i = 1; i < chain.size(); ++i) {
      // The children become nodes only when their folder is read, so ChildOf would find none
      // without this.
      Load(dialog, control, node);
      HTREEITEM next = ChildOf(control, node, chain[i]);
      // A folder missing from the tree ends the walk at the deepest one found, which is then
      // selected.
      if (next == nullptr) break;
      // Opens the folders on the way but not the last one, whose own children stay closed.
      TreeView_Expand(window, node, TVE_EXPAND);
      node = next;
    }
    TreeView_SelectItem(window, node);
    TreeView_EnsureVisible(window, node);
  }
  bool Notify(Win32ControlHost& dialog, Win32Control& control, const NMHDR& header) const override {
    auto& extra = ExtraOf<ShellTreeExtra>(control);
    const auto& change = reinterpret_cast<const NMTREEVIEWA&>(header);
    switch (header.code) {
      case TVN_ITEMEXPANDINGA:
        // The notification also comes for closing a node, which needs no reading. It arrives
        // before the node opens, so the children are in place in time.
        if (change.action & TVE_EXPAND) Load(dialog, control, change.itemNew.hItem);
        break;
      case TVN_SELCHANGEDA:
        if (auto found = extra.items.find(change.itemNew.hItem); found != extra.items.end()) {
          // The copy stays valid even if the node goes away while the change handlers run.
          const platform::ShellItem folder = found->second;
          ChooseShellFolder(dialog.Form(), *control.component, folder);
        }
        break;
      case TVN_DELETEITEMA:
        // Both records go with the node, since the tree may give the same handle to a later one.
        extra.items.erase(change.itemOld.hItem);
        extra.loaded.erase(change.itemOld.hItem);
        break;
      default:
        break;
    }
    return false;
  }

 private:
  static HTREEITEM Insert(Win32Control& control, HTREEITEM parent,
                          const platform::ShellItem& item) {
    TVINSERTSTRUCTA insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    // TVIF_CHILDREN shows the expand button from has_subfolders alone, before any child node
    // exists; this is what lets reading wait until the node is opened.
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN;
    insert.item.pszText = const_cast<char*>(item.display_name.c_str());
    insert.item.iImage = item.icon;
    // A negative open icon means there is none, and the closed one serves for both.
    insert.item.iSelectedImage = item.open_icon >= 0 ? item.open_icon : item.icon;
    insert.item.cChildren = item.has_subfolders ? 1 : 0;
    auto* node = reinterpret_cast<HTREEITEM>(
        SendMessageA(control.window, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
    if (node != nullptr) ExtraOf<ShellTreeExtra>(control).items[node] = item;
    return node;
  }
  // Reads the node's folders once.
  static void Load(Win32ControlHost& dialog, Win32Control& control, HTREEITEM node) {
    auto& extra = ExtraOf<ShellTreeExtra>(control);
    // Inserting into the set both tests and marks the node: the second call for it gets false and
    // returns. Unknown nodes are turned away before they are marked.
    if (node == nullptr || !extra.items.contains(node) || !extra.loaded.insert(node).second) {
      return;
    }
    const std::vector<platform::ShellItem> children =
        ShellOf(dialog).Children(extra.items[node].id, false);
    for (const platform::ShellItem& child : children) Insert(control, node, child);
    // The item may have promised subfolders that the reading did not find; the expand button is
    // taken away again.
    if (children.empty()) {
      TVITEMA item{};
      item.mask = TVIF_CHILDREN;
      item.hItem = node;
      item.cChildren = 0;
      SendMessageA(control.window, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    }
  }
  static HTREEITEM ChildOf(Win32Control& control, HTREEITEM node, const std::string& id) {
    auto& extra = ExtraOf<ShellTreeExtra>(control);
    for (HTREEITEM child = TreeView_GetChild(control.window, node); child != nullptr;
         child = TreeView_GetNextSibling(control.window, child)) {
      const platform::ShellItem& item = extra.items[child];
      // The last id of a chain can be a Location, that is a path, while the node's id is written
      // differently. An item without a path is matched by its id alone.
      if (SameShellId(item.id, id) || (!item.path.empty() && SameShellId(item.path, id))) {
        return child;
      }
    }
    return nullptr;
  }
};

// ---- List ---------------------------------------------------------------------------------------

struct ShellListExtra : Win32ControlExtra {
  // Row i of the window shows items[i]. The list has no sort style and rows are inserted in order,
  // so a row number can serve as the index.
  std::vector<platform::ShellItem> items;
  // The folder the items were read for.
  std::optional<std::string> listed;
};

// The items of the folder shown, folders first, with their icons. Selecting an item reports it;
// a double click or Enter on a folder opens it, Backspace opens the folder holding the one
// shown.
class ShellListWindow : public Win32ControlView {
 public:
  Win32WindowCreation Creation(const TDialogComponent&) const override {
    // LVS_SHAREIMAGELISTS stops the list view from destroying the image list with its window; the
    // tree uses the same images.
    return {WC_LISTVIEWA,
            WS_TABSTOP | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL | LVS_SHOWSELALWAYS |
                LVS_SHAREIMAGELISTS,
            WS_EX_CLIENTEDGE, ""};
  }
  void ApplyAll(Win32ControlHost& dialog, Win32Control& control) const override {
    HWND window = control.window;
    ListView_SetExtendedListViewStyle(window, LVS_EX_FULLROWSELECT);
    ListView_SetImageList(window, SystemSmallImages(), LVSIL_SMALL);
    LVCOLUMNA column{};
    column.mask = LVCF_WIDTH;
    // Leaves room for the vertical scroll bar. A width of 200 with a 17 pixel bar gives 200 - 17 -
    // 4 = 179, and a very narrow control still gets 10.
    column.cx = std::max(
        10, IntegerProperty(*control.component, "Width") - GetSystemMetrics(SM_CXVSCROLL) - 4);
    SendMessageA(window, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
    ApplyState(dialog, control);
  }
  void ApplyState(Win32ControlHost& dialog, Win32Control& control) const override {
    auto& extra = ExtraOf<ShellListExtra>(control);
    const std::string shown = ShownShellFolder(dialog.Form().State(*control.component));
    // An unchanged folder keeps its rows, selection and scroll position. The optional tells a list
    // never filled from one showing the desktop, whose id is "".
    if (extra.listed && SameShellId(*extra.listed, shown)) return;
    extra.listed = shown;
    extra.items = ShellOf(dialog).Children(shown, true);
    ListView_DeleteAllItems(control.window);
    for (size_t i = 0; i < extra.items.size(); ++i) {
      LVITEMA item{};
      item.mask = LVIF_TEXT | LVIF_IMAGE;
      item.iItem = static_cast<int>(i);
      item.pszText = const_cast<char*>(extra.items[i].display_name.c_str());
      item.iImage = extra.items[i].icon;
      SendMessageA(control.window, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    }
  }
  bool HandleMessage(Win32ControlHost&, Win32Control&, UINT message, WPARAM, LPARAM lparam,
                     LRESULT& result) const override {
    // A dialog gives Enter to its default button unless the focused control asks for the key;
    // Notify needs it to open the selected folder.
    return WantsEnter(message, lparam, result);
  }
  bool Notify(Win32ControlHost& dialog, Win32Control& control, const NMHDR& header) const override {
    const auto& extra = ExtraOf<ShellListExtra>(control);
    switch (header.code) {
      case LVN_ITEMCHANGED: {
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
        // The notification also comes for focus changes and for the row losing the selection.
        // Moving from row 2 to row 5 reports only row 5.
        const bool selected =
            (change.uNewState & LVIS_SELECTED) != 0 && (change.uOldState & LVIS_SELECTED) == 0;
        if (selected && change.iItem >= 0 &&
            static_cast<size_t>(change.iItem) < extra.items.size()) {
          const platform::ShellItem item = extra.items[static_cast<size_t>(change.iItem)];
          SelectShellItem(dialog.Form(), *control.component, item);
        }
        break;
      }
      case NM_DBLCLK:
        // A double click beside the rows gives index -1, which Open turns away. Enter with nothing
        // selected ends the same way.
        Open(dialog, control, reinterpret_cast<const NMITEMACTIVATE&>(header).iItem);
        break;
      case LVN_KEYDOWN: {
        const WORD key = reinterpret_cast<const NMLVKEYDOWN&>(header).wVKey;
        if (key == VK_RETURN)
          Open(dialog, control, ListView_GetNextItem(control.window, -1, LVNI_SELECTED));
        if (key == VK_BACK) Up(dialog, control);
        break;
      }
      default:
        break;
    }
    return false;
  }

 private:
  static void Open(Win32ControlHost& dialog, Win32Control& control, int index) {
    const auto& extra = ExtraOf<ShellListExtra>(control);
    if (index < 0 || static_cast<size_t>(index) >= extra.items.size()) return;
    // Has to be a copy: opening the folder can lead to ApplyState, which replaces the items while
    // the call still uses this one.
    const platform::ShellItem item = extra.items[static_cast<size_t>(index)];
    // Files are left alone here; selecting them has already reported them.
    if (item.folder) ChooseShellFolder(dialog.Form(), *control.component, item);
  }
  static void Up(Win32ControlHost& dialog, Win32Control& control) {
    platform::ShellNamespace& shell = ShellOf(dialog);
    const std::optional<std::string> parent =
        shell.ParentId(ShownShellFolder(dialog.Form().State(*control.component)));
    // Only a missing parent ends here. An empty id is still a folder, the desktop.
    if (!parent) return;
    if (std::optional<platform::ShellItem> folder = shell.Item(*parent)) {
      ChooseShellFolder(dialog.Form(), *control.component, *folder);
    }
  }
};

// ---- Combo --------------------------------------------------------------------------------------

struct ShellComboExtra : Win32ControlExtra {
  // In the order of the combo's rows, which are unsorted, so the row index finds the entry.
  std::vector<ShellComboEntry> entries;
  std::optional<std::string> listed;
};

// The desktop, its folders, the drives and the way down to the folder shown, indented, with
// their icons; choosing one shows it.
class ShellComboWindow : public Win32ControlView {
 public:
  Win32WindowCreation Creation(const TDialogComponent&) const override {
    return {"COMBOBOX",
            WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, 0,
            ""};
  }
  int ExtraHeight() const override { return kShellDropDownHeight; }
  void ApplyAll(Win32ControlHost& dialog, Win32Control& control) const override {
    // Index -1 sets the height of the closed field, index 0 that of all lines in the drop-down
    // list.
    SendMessageA(control.window, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), kIconLineHeight - 2);
    SendMessageA(control.window, CB_SETITEMHEIGHT, 0, kIconLineHeight);
    ApplyState(dialog, control);
  }
  void ApplyState(Win32ControlHost& dialog, Win32Control& control) const override {
    auto& extra = ExtraOf<ShellComboExtra>(control);
    const ControlState& state = dialog.Form().State(*control.component);
    const std::string shown = ShownShellFolder(state);
    HWND window = control.window;
    // The lines depend on the folder shown, so a new folder rebuilds them; the selection below is
    // set every time.
    if (!extra.listed || !SameShellId(*extra.listed, shown)) {
      extra.listed = shown;
      extra.entries = ShellComboEntries(ShellOf(dialog), shown);
      SendMessageA(window, CB_RESETCONTENT, 0, 0);
      for (const ShellComboEntry& entry : extra.entries) {
        SendMessageA(window, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(entry.Item.display_name.c_str()));
      }
    }
    int selected = -1;
    for (size_t i = 0; i < extra.entries.size(); ++i) {
      // The last match wins, so a folder listed twice is selected at its lower line. Without a
      // match, -1 clears the selection.
      if (ShowsShellItem(state, extra.entries[i].Item)) selected = static_cast<int>(i);
    }
    SendMessageA(window, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
  }
  void Command(Win32ControlHost& dialog, Win32Control& control, int code) const override {
    if (code != CBN_SELCHANGE || dialog.Syncing()) return;
    const auto& extra = ExtraOf<ShellComboExtra>(control);
    const LRESULT index = SendMessageA(control.window, CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL gives a negative value when no line is selected.
    if (index < 0 || static_cast<size_t>(index) >= extra.entries.size()) return;
    // Copied because showing the chosen folder rebuilds the entries.
    const platform::ShellItem folder = extra.entries[static_cast<size_t>(index)].Item;
    ChooseShellFolder(dialog.Form(), *control.component, folder);
  }
  void DrawItem(Win32ControlHost&, Win32Control& control,
                const DRAWITEMSTRUCT& draw) const override {
    const auto& extra = ExtraOf<ShellComboExtra>(control);
    // With no selection the field is drawn with itemID -1, which as an unsigned number is beyond
    // any entry.
    if (draw.itemID >= extra.entries.size()) return;
    const ShellComboEntry& entry = extra.entries[draw.itemID];
    // The closed field shows its folder flush left. In the list a level 3 line such as Data starts
    // at 3 * 10 = 30 pixels.
    const int indent =
        (draw.itemState & ODS_COMBOBOXEDIT) != 0 ? 0 : entry.Level * kShellLevelIndent;
    DrawIconLine(draw, indent, entry.Item.icon, entry.Item.display_name);
  }
};

const ShellTreeWindow kShellTreeWindow{};
const ShellListWindow kShellListWindow{};
const ShellComboWindow kShellComboWindow{};

}  // namespace

// The objects are shared by all controls of a kind and last as long as the program, so the caller
// must not delete them. Null means the view is not a shell one.
const Win32ControlView* Win32ShellView(ControlView view) {
  switch (view) {
    case ControlView::kShellTree:
      return &kShellTreeWindow;
    case ControlView::kShellList:
      return &kShellListWindow;
    case ControlView::kShellCombo:
      return &kShellComboWindow;
    default:
      return nullptr;
  }
}

}  // namespace qex
