/*
 * Prepares tree views for a form: the nodes come from the dialog file with their variables
 * expanded, or from the component table when Tag is 1. Nodes and selection live in the form's
 * state for the control, not in the class. Prepare sets them and the handler names, AfterPrepare
 * then runs the change event on that selection, and Unprepare takes the change handler away.
 */
#include "setup/dialogs/controls/trees/tree_controls.h"

#include "setup/dialogs/controls/control_binder.h"
#include "setup/dialogs/controls/trees/feature_tree.h"
#include "setup/dialogs/host/control_access.h"
#include "setup/dialogs/runtime/dialog_runtime.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

void ExpandTreeNodes(RunContext& ctx, std::vector<TreeNodeItem>& nodes) {
  for (TreeNodeItem& node : nodes) {
    // The text is replaced in place, so a second pass would expand the values already put in.
    node.Text = ExpandVariables(ctx.VariableStore, node.Text);
    ExpandTreeNodes(ctx, node.Children);
  }
}

// The dialog file's nodes, expanded once per form; Tag 1 shows the component table.
class TreeViewClass : public ControlClass {
 public:
  ControlView View() const override { return ControlView::kTree; }
  bool BufferedOnGlass() const override { return true; }
  void Prepare(ControlBinder& binder, TDialogComponent& c) const override {
    TPoolTemplate& form = binder.Form();
    binder.GlassBuffering(c);
    SetProperty(c, "OnChange", "TreeView1Change");
    SetBooleanProperty(c, "ReadOnly", true);
    ControlState& state = form.State(c);
    // Prepare can run again for the same form; the set keeps the nodes from being read and
    // expanded twice.
    if (!form.ExpandedTrees.contains(&c)) {
      const std::optional<FormValue> data = c.PropertyValue("Items.Data");
      if (data && !data->text.empty()) state.Nodes = ReadTreeNodes(data->text);
      ExpandTreeNodes(binder.Ctx(), state.Nodes);
      form.ExpandedTrees.insert(&c);
    }
    // Unlike the file's nodes, these are filled anew at each Prepare, so they follow changes made
    // to the table in between.
    if (Tag(c) == 1) {
      // The feature tree shows the component table (images from the view's feature images).
      state.Nodes = FillComponentTree(binder.Ctx());
      SetProperty(c, "OnMouseUp", "TreeView1MouseUp");
      SetProperty(c, "OnKeyUp", "TreeView1KeyUp");
      // The selection is a path of child indices: {0} is the first top-level node, and an empty
      // path means none.
      state.SelectedNode.clear();
      if (!state.Nodes.empty()) state.SelectedNode.push_back(0);
    }
    form.StateChanged(c);
  }
  void AfterPrepare(TPoolTemplate& form, TDialogComponent& c) const override { form.Change(c); }
  void Unprepare(TPoolTemplate&, TDialogComponent& c) const override {
    SetProperty(c, "OnChange", "");
    SetBooleanProperty(c, "ReadOnly", true);
  }
};

const TreeViewClass kTreeViewClass{};

}  // namespace

void DeclareTreeControls(ControlClassTable& table) { table.Declare("TTreeView", kTreeViewClass); }

}  // namespace qex
