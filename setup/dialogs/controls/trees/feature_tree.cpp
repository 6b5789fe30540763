/*
 * Turns the component table into the nodes of a feature tree and the items of a check list, and
 * carries the user's choices back into the table. A tree node is tied to its component by the
 * table index + 1 in Data, so a filled tree is a copy that fits the table as it was at that
 * moment. A menu choice goes from a path of child indices to a node, then to the table and the
 * node's images together. Check-list items carry no index and are matched to components by name.
 */
#include "setup/dialogs/controls/trees/feature_tree.h"

#include "setup/components/component_sizes.h"
#include "setup/components/component_table.h"
#include "setup/text/text.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

// The result is never empty: a name without a backslash gives one part, "A\B" gives A and B. For
// the last part `slash` is npos, and substr cuts the overlong count at the end of the name.
std::vector<std::string> PathParts(const std::string& name) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t slash = name.find('\\', start);
    parts.push_back(name.substr(start, slash - start));
    if (slash == std::string::npos) return parts;
    start = slash + 1;
  }
}

// The first spelling met is kept: with "App" present, "app\help" goes under App. The reference
// points into `level` and holds until that vector grows again.
TreeNodeItem& FindOrAddNode(RunContext& ctx, std::vector<TreeNodeItem>& level,
                            const std::string& text) {
  for (TreeNodeItem& node : level) {
    if (SameComponentName(*ctx.seams.locale, node.Text, text)) return node;
  }
  TreeNodeItem node;
  node.Text = text;
  level.push_back(std::move(node));
  return level.back();
}

// Selected may be shorter than Names; a component without a flag then reads as not selected.
std::string Flag(const ComponentTable& table, size_t index) {
  return index < table.Selected.size() ? table.Selected[index] : std::string();
}

bool Shown(RunContext& ctx, const std::string& name) {
  return name != kPredefinedComponent && !IsComponentDeleted(ctx, name);
}

// The component is the item or lies below it: whole path levels, without regard to case.
bool UnderItem(RunContext& ctx, const std::string& name, const std::string& item) {
  if (name.size() < item.size()) return false;
  // The item must end where a path level ends: for the item Tools, "Tools\Debug" goes on to the
  // comparison, while "Toolsmith" has an s at that place and fails.
  if (name.size() > item.size() && name[item.size()] != '\\') return false;
  return SameComponentName(*ctx.seams.locale, name.substr(0, item.size()), item);
}

void SetImages(TreeNodeItem& node, bool selected) {
  node.ImageIndex = selected ? kFeatureImageSelected : kFeatureImageNotSelected;
  node.SelectedIndex = node.ImageIndex;
}

}  // namespace

std::vector<TreeNodeItem> FillComponentTree(RunContext& ctx) {
  std::vector<TreeNodeItem> tree;
  const ComponentTable& table = ctx.Components;
  for (size_t index = 0; index < table.Names.size(); ++index) {
    const std::string& name = table.Names[index];
    if (!Shown(ctx, name) || IsComponentHidden(ctx, name)) continue;
    std::vector<TreeNodeItem>* level = &tree;
    TreeNodeItem* node = nullptr;
    for (const std::string& part : PathParts(name)) {
      // Each step goes down into the node's own Children, so adding there does not move the nodes
      // above. If "A\B" comes before "A", node A is made here as a mere path part and gets its
      // images and data when "A" itself is reached.
      node = &FindOrAddNode(ctx, *level, part);
      level = &node->Children;
    }
    SetImages(*node, Flag(table, index) == "TRUE");
    // Index 0 is stored as 1, which leaves 0 to mean that the node has no component.
    node->Data = static_cast<int32_t>(index) + 1;
  }
  return tree;
}

ComponentListItems FillComponentCheckList(RunContext& ctx) {
  ComponentListItems list;
  const ComponentTable& table = ctx.Components;
  for (size_t index = 0; index < table.Names.size(); ++index) {
    const std::string& name = table.Names[index];
    if (!Shown(ctx, name) || FindComponentName(*ctx.seams.locale, table.Hidden, name) >= 0 ||
        name.find('\\') != std::string::npos) {
      continue;
    }
    list.Items.push_back(name);
    list.Checked.push_back(Flag(table, index) == "TRUE");
  }
  return list;
}

void ApplyComponentCheckList(RunContext& ctx, const std::vector<std::string>& items,
                             std::vector<bool>& checked) {
  checked.resize(items.size(), false);
  const ComponentTable& table = ctx.Components;
  for (size_t item = 0; item < items.size(); ++item) {
    const std::string& text = items[item];
    // Copied before the inner loop, which overwrites checked[item]; otherwise the state of a
    // locked component would spread to the components after it.
    const bool state = checked[item];
    for (size_t index = 0; index < table.Names.size(); ++index) {
      const std::string& name = table.Names[index];
      if (!UnderItem(ctx, name, text)) continue;
      if (!IsComponentChoiceLocked(ctx, name)) {
        SetComponentSelected(ctx.Components, static_cast<int>(index), state);
      }
      // Written for every match, so the last matching component in table order decides the mark.
      if (text.find('\\') == std::string::npos) checked[item] = TextToBool(Flag(table, index));
    }
  }
}

std::vector<FeatureMenuEntry> FeatureMenuEntries(RunContext& ctx) {
  const MessageTable& messages = ctx.Messages;
  return {{FeatureMenuAction::kInstallComponentOnly, messages.Text(Msg::kInstallOnLocalDrive),
           kFeatureImageInstall},
          {FeatureMenuAction::kInstallComponentWithSubComponents,
           messages.Text(Msg::kInstallEntireFeature), kFeatureImageInstallEntire},
          {FeatureMenuAction::kNone, "", -1},
          {FeatureMenuAction::kDoNotInstallComponentOrSubComponents,
           messages.Text(Msg::kEntireFeatureUnavailable), kFeatureImageUnavailable}};
}

std::string FeatureInfoText(RunContext& ctx, int tag, const std::string& feature) {
  switch (tag) {
    case 2:
      return GetComponentDescription(ctx, feature);
    case 3:
      return FormatComponentSize(ctx, feature);
    case 4:
      return FormatSpaceRequired(ctx);
    case 5:
      return FormatSpaceAvailable(ctx);
    case 6:
      return FormatSpaceRemaining(ctx);
    default:
      return std::string();
  }
}

TreeNodeItem* FeatureNodeAt(std::vector<TreeNodeItem>& nodes, const std::vector<size_t>& path) {
  std::vector<TreeNodeItem>* level = &nodes;
  TreeNodeItem* node = nullptr;
  for (size_t index : path) {
    // An index past the level's end means there is no such node; an empty path skips the loop and
    // gives nullptr too.
    if (index >= level->size()) return nullptr;
    node = &(*level)[index];
    level = &node->Children;
  }
  return node;
}

std::string FeatureNodeComponent(RunContext& ctx, const TreeNodeItem& node) {
  const auto& names = ctx.Components.Names;
  // Zero and negative data are ruled out first, since the cast would turn a negative number into a
  // huge one.
  if (node.Data <= 0 || static_cast<size_t>(node.Data) > names.size()) return std::string();
  return names[node.Data - 1];
}

// The lock of the node itself is not tested here, only that of its children.
void SetFeatureNodeState(RunContext& ctx, TreeNodeItem& node, bool recurse, bool selected) {
  if (!FeatureNodeComponent(ctx, node).empty()) {
    SetComponentSelected(ctx.Components, node.Data - 1, selected);
    SetImages(node, selected);
  }
  if (!recurse) return;
  for (TreeNodeItem& child : node.Children) {
    const std::string component = FeatureNodeComponent(ctx, child);
    // A child that is only a path part cannot be locked and is passed through to reach the
    // components below it. A locked child is skipped with its whole branch.
    if (component.empty() || !IsComponentChoiceLocked(ctx, component)) {
      SetFeatureNodeState(ctx, child, true, selected);
    }
  }
}

void ApplyFeatureMenuAction(RunContext& ctx, std::vector<TreeNodeItem>& nodes,
                            const std::vector<size_t>& path, FeatureMenuAction action) {
  TreeNodeItem* node = FeatureNodeAt(nodes, path);
  if (node == nullptr || action == FeatureMenuAction::kNone) return;
  // kDoNotInstallComponentOnly is in neither list, so it clears the one node without recursion.
  const bool selected = action == FeatureMenuAction::kInstallComponentOnly ||
                        action == FeatureMenuAction::kInstallComponentWithSubComponents;
  const bool recurse = action == FeatureMenuAction::kInstallComponentWithSubComponents ||
                       action == FeatureMenuAction::kDoNotInstallComponentOrSubComponents;
  SetFeatureNodeState(ctx, *node, recurse, selected);
  if (!selected) return;
  // A selected feature needs every feature above it.
  for (size_t depth = path.size() - 1; depth > 0; --depth) {
    const std::vector<size_t> ancestor(path.begin(), path.begin() + depth);
    SetFeatureNodeState(ctx, *FeatureNodeAt(nodes, ancestor), false, true);
  }
}

}  // namespace qex
