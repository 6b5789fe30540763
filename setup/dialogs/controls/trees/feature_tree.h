#pragma once

#include <string>
#include <vector>

#include "setup/context/run_context.h"
#include "setup/dialogs/forms/stored_objects.h"

namespace qex {

// The wizard's views of the component table: the feature tree (a tree view with Tag 1), the
// component list (a check-list box with Tag 1) and the feature tree's install-state menu.

// Images of the feature tree's image list.
inline constexpr int kFeatureImageNotSelected = 0;
inline constexpr int kFeatureImageSelected = 1;
inline constexpr int kFeatureImageUnavailable = 2;
inline constexpr int kFeatureImageNotWithSubFeatures = 3;
inline constexpr int kFeatureImageInstall = 4;
inline constexpr int kFeatureImageInstallEntire = 5;
inline constexpr int kFeatureImageCount = 6;

// The tree of the components to show: not deleted, not hidden (nor under a hidden one), not
// QUIB-PREDEF-COMPONENT; a name "A\B" is a node B under the top-level node A. A component's
// node has image and selected index 1 when it is selected ("TRUE"), else 0, and its component
// index + 1 as data; nodes that only stand for a path part carry no data.
std::vector<TreeNodeItem> FillComponentTree(RunContext& ctx);

// The component list's items: the top-level components (no "\") that are not deleted or hidden,
// and their check marks.
struct ComponentListItems {
  std::vector<std::string> Items;
  std::vector<bool> Checked;
};
ComponentListItems FillComponentCheckList(RunContext& ctx);

// The user's check marks go to the table: each item's state to the component it names and its
// sub-components, unless a component's choice is locked; a top-level item's mark then shows the
// state its components have.
void ApplyComponentCheckList(RunContext& ctx, const std::vector<std::string>& items,
                             std::vector<bool>& checked);

// The actions of the install-state menu on a node of the feature tree.
enum class FeatureMenuAction {
  kNone,
  // The node selected, its children left; its ancestors selected.
  kInstallComponentOnly,
  // The node and its descendants selected (locked ones left); its ancestors selected.
  kInstallComponentWithSubComponents,
  // The node and its descendants not selected (locked ones left).
  kDoNotInstallComponentOrSubComponents,
  // Only the node not selected.
  kDoNotInstallComponentOnly,
};

// An entry of the menu as shown; kNone is the separator.
struct FeatureMenuEntry {
  FeatureMenuAction Action;
  std::string Caption;
  int Image;
};
// The visible entries, captions in the run's language.
std::vector<FeatureMenuEntry> FeatureMenuEntries(RunContext& ctx);

// The text of a feature information label for a feature: Tag 2 its description, 3 its size,
// 4 the space required, 5 the space available and 6 the space remaining; empty for another Tag.
std::string FeatureInfoText(RunContext& ctx, int tag, const std::string& feature);

// The node at `path` (child indices from the top); nullptr when there is none.
TreeNodeItem* FeatureNodeAt(std::vector<TreeNodeItem>& nodes, const std::vector<size_t>& path);
// The component the node stands for; empty for a node without one.
std::string FeatureNodeComponent(RunContext& ctx, const TreeNodeItem& node);

// Selects or deselects the node's component and sets its images; with `recurse` also every
// child whose choice is not locked, and their children.
void SetFeatureNodeState(RunContext& ctx, TreeNodeItem& node, bool recurse, bool selected);
void ApplyFeatureMenuAction(RunContext& ctx, std::vector<TreeNodeItem>& nodes,
                            const std::vector<size_t>& path, FeatureMenuAction action);

}  // namespace qex
