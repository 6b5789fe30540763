#include "setup/dialogs/controls/trees/win32/win32_tree_views.h"

#include <commctrl.h>

#include "setup/dialogs/controls/trees/win32/win32_feature_menu.h"
#include "setup/dialogs/controls/win32/win32_control_host.h"
#include "setup/dialogs/host/control_access.h"
#include "setup/dialogs/runtime/dialog_runtime.h"

namespace qex {
namespace {

// Adds a level of nodes under `parent`, each with its child-index path, expanded.
void AddTreeLevel(Win32Control& control, const std::vector<TreeNodeItem>& level, HTREEITEM parent,
                  std::vector<size_t>& path) {
  for (size_t i = 0; i < level.size(); ++i) {
    path.push_back(i);
    TVINSERTSTRUCTA insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    insert.item.pszText = const_cast<char*>(level[i].Text.c_str());
    insert.item.iImage = level[i].ImageIndex < 0 ? I_IMAGENONE : level[i].ImageIndex;
    insert.item.iSelectedImage = level[i].SelectedIndex < 0 ? I_IMAGENONE : level[i].SelectedIndex;
    HTREEITEM item = reinterpret_cast<HTREEITEM>(
        SendMessageA(control.window, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
    control.tree_items.emplace_back(item, path);
    AddTreeLevel(control, level[i].Children, item, path);
    TreeView_Expand(control.window, item, TVE_EXPAND);
    path.pop_back();
  }
}

// The model's nodes; the feature tree (Tag 1) shows each component's state as its image and
// opens the feature menu.
class TreeWindow : public Win32ControlView {
 public:
  Win32WindowCreation Creation(const TDialogComponent&) const override {
    return {WC_TREEVIEWA,
            WS_TABSTOP | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
            WS_EX_CLIENTEDGE, ""};
  }
  void ApplyAll(Win32ControlHost& dialog, Win32Control& control) const override {
    if (Tag(*control.component) == 1) {
      HIMAGELIST images = dialog.FeatureImageList();
      if (images != nullptr) TreeView_SetImageList(control.window, images, TVSIL_NORMAL);
    }
    ApplyState(dialog, control);
  }
  void ApplyState(Win32ControlHost& dialog, Win32Control& control) const override {
    const ControlState& state = dialog.Form().State(*control.component);
    TreeView_DeleteAllItems(control.window);
    control.tree_items.clear();
    std::vector<size_t> path;
    AddTreeLevel(control, state.Nodes, TVI_ROOT, path);
    for (const auto& [item, item_path] : control.tree_items) {
      if (item_path == state.SelectedNode) TreeView_SelectItem(control.window, item);
    }
  }
  bool Notify(Win32ControlHost& dialog, Win32Control& control, const NMHDR& header) const override {
    TDialogComponent& c = *control.component;
    TPoolTemplate& form = dialog.Form();
    if (header.code == TVN_SELCHANGEDA) {
      const auto& change = reinterpret_cast<const NMTREEVIEWA&>(header);
      for (const auto& [item, path] : control.tree_items) {
        if (item == change.itemNew.hItem) form.State(c).SelectedNode = path;
      }
      form.Change(c);
    } else if (header.code == NM_CLICK) {
      TVHITTESTINFO hit{};
      GetCursorPos(&hit.pt);
      ScreenToClient(control.window, &hit.pt);
      TreeView_HitTest(control.window, &hit);
      const bool on_icon = hit.hItem != nullptr && (hit.flags & TVHT_ONITEMICON) != 0;
      // The clicked node is selected before the handler looks at the selection (the tree would
      // select it only after this notification).
      if (on_icon) TreeView_SelectItem(control.window, hit.hItem);
      form.CurrentEvent().OnIcon = on_icon;
      form.MouseUp(c);
      // The handler may have filled the tree anew: the tree's own handling of the click, which
      // holds the old item, is skipped.
      return on_icon;
    }
    return false;
  }
  FeatureMenuAction ShowFeatureMenu(Win32ControlHost& dialog, Win32Control& control,
                                    bool at_cursor) const override {
    POINT at{};
    if (at_cursor) {
      GetCursorPos(&at);
    } else {
      // The bottom-right corner of the selected node's text.
      HTREEITEM selected = TreeView_GetSelection(control.window);
      RECT text{};
      if (selected != nullptr) TreeView_GetItemRect(control.window, selected, &text, TRUE);
      at = {text.right, text.bottom};
      ClientToScreen(control.window, &at);
    }
    return TrackFeatureMenu(dialog.Window(), at, FeatureMenuEntries(dialog.Form().Runtime().ctx),
                            dialog.FeatureImageList());
  }
};

const TreeWindow kTreeWindow{};

}  // namespace

const Win32ControlView* Win32TreeView(ControlView view) {
  return view == ControlView::kTree ? &kTreeWindow : nullptr;
}

}  // namespace qex
