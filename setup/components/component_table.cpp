/*
 * Keeps the run's component table, a set of lists tied together by position or by name. Names,
 * Selected and Descriptions are parallel, so one index serves all three, while Sizes alternates
 * name and size text, and Deleted, Hidden and Locked hold plain names. Lookups tolerate flag and
 * description lists shorter than the names, and the writers pad them before storing. Sizes are
 * seeded first, components are then defined, and the installed size is a snapshot that later
 * totals are measured against.
 */
#include "setup/components/component_table.h"

#include "setup/text/number_text.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

ComponentTable& Table(RunContext& ctx) { return ctx.Components; }

bool InList(platform::Locale& locale, const std::vector<std::string>& list, std::string_view name) {
  return FindComponentName(locale, list, name) >= 0;
}

// The name or an ancestor of it is in the list; ancestors are found by cutting at the last "\".
bool InListWithAncestors(platform::Locale& locale, const std::vector<std::string>& list,
                         std::string_view name) {
  // Whole segments are cut, so "Tools\Debug\Symbols" tries "Tools\Debug" and then "Tools", but
  // "Tools\Debugger" never matches "Tools\Debug". Each pass shortens the name, which ends the
  // loop.
  std::string_view current = name;
  while (true) {
    if (InList(locale, list, current)) return true;
    const size_t slash = current.rfind('\\');
    if (slash == std::string_view::npos) return false;
    current = current.substr(0, slash);
  }
}

void HaveSizeEntry(RunContext& ctx, const std::string& name) {
  auto& sizes = Table(ctx).Sizes;
  // A size that was seeded or added earlier stays as it is. The test is the same search that
  // ComponentSize makes, so both agree on whether a name has an entry.
  if (InList(*ctx.seams.locale, sizes, name)) return;
  sizes.push_back(name);
  sizes.push_back("0");
}

void StoreDescription(ComponentTable& table, size_t index, const std::string& description) {
  auto& descriptions = table.Descriptions;
  // Positions skipped by the growth get empty descriptions.
  if (descriptions.size() <= index) descriptions.resize(index + 1);
  descriptions[index] = description;
}

int64_t SelectedComponentsSize(RunContext& ctx) {
  int64_t total = 0;
  for (const std::string& name : Table(ctx).Names) {
    // Selection is looked up by name, so deleted components add nothing even when their flag is
    // still true.
    if (IsComponentSelected(ctx, name)) total += ComponentSize(ctx, name);
  }
  return total;
}

}  // namespace

bool SameComponentName(platform::Locale& locale, std::string_view a, std::string_view b) {
  // Identical names are settled here without asking the locale; the rest are compared after the
  // same case change on both sides.
  if (a.size() == b.size() && a == b) return true;
  return locale.ChangeCase(a, true) == locale.ChangeCase(b, true);
}

int FindComponentName(platform::Locale& locale, const std::vector<std::string>& list,
                      std::string_view name) {
  for (size_t i = 0; i < list.size(); ++i) {
    if (SameComponentName(locale, list[i], name)) return static_cast<int>(i);
  }
  return -1;
}

int ComponentIndex(RunContext& ctx, std::string_view name) {
  return FindComponentName(*ctx.seams.locale, Table(ctx).Names, name);
}

bool IsComponentDefined(RunContext& ctx, std::string_view name) {
  return ComponentIndex(ctx, name) != -1;
}

bool IsComponentDeleted(RunContext& ctx, std::string_view name) {
  return InList(*ctx.seams.locale, Table(ctx).Deleted, name);
}

bool IsComponentSelected(RunContext& ctx, std::string_view name) {
  const int index = ComponentIndex(ctx, name);
  if (index < 0 || IsComponentDeleted(ctx, name)) return false;
  const auto& flags = Table(ctx).Selected;
  // A name without a flag counts as not selected. Deletion is tested apart from the flag, which
  // therefore survives it and applies again once the component is revived.
  return static_cast<size_t>(index) < flags.size() && TextToBool(flags[index]);
}

void SetComponentSelected(ComponentTable& table, int index, bool selected) {
  auto& flags = table.Selected;
  if (index < 0) return;
  // Flags added as padding are empty, which DefineComponentEntry takes as no choice made yet.
  if (flags.size() <= static_cast<size_t>(index)) flags.resize(index + 1);
  flags[index] = BoolToText(selected);
}

void SetComponentSelectedByName(RunContext& ctx, std::string_view name, bool selected) {
  const int index = ComponentIndex(ctx, name);
  if (index >= 0) SetComponentSelected(ctx.Components, index, selected);
}

int64_t ComponentSize(RunContext& ctx, std::string_view name) {
  const auto& sizes = Table(ctx).Sizes;
  const int index = FindComponentName(*ctx.seams.locale, sizes, name);
  // A name in the last position has no size after it.
  if (index < 0 || static_cast<size_t>(index) + 1 >= sizes.size()) return 0;
  return ParseDecimal(sizes[index + 1]).value_or(0);
}

int64_t TotalSelectedSize(RunContext& ctx) {
  // Goes negative when components counted as installed are no longer selected: 0 selected less 100
  // installed gives -100.
  return SelectedComponentsSize(ctx) - Table(ctx).InstalledSize;
}

std::string GetComponentDescription(RunContext& ctx, std::string_view name) {
  const int index = ComponentIndex(ctx, name);
  const auto& descriptions = Table(ctx).Descriptions;
  if (index < 0 || static_cast<size_t>(index) >= descriptions.size()) return std::string();
  return descriptions[index];
}

bool IsComponentChoiceLocked(RunContext& ctx, std::string_view name) {
  return InListWithAncestors(*ctx.seams.locale, Table(ctx).Locked, name);
}

bool IsComponentHidden(RunContext& ctx, std::string_view name) {
  return InListWithAncestors(*ctx.seams.locale, Table(ctx).Hidden, name);
}

void DefineComponentEntry(RunContext& ctx, const std::string& name, const std::string& description,
                          bool selected) {
  ComponentTable& table = Table(ctx);
  const int index = ComponentIndex(ctx, name);
  if (index < 0) {
    table.Names.push_back(name);
    StoreDescription(table, table.Names.size() - 1, description);
    HaveSizeEntry(ctx, name);
    // Pads or cuts the flags to the count of the earlier names, so that the flag pushed next lands
    // at the index of the new name. Without this, a list of another length would give the flag to
    // a different component.
    table.Selected.resize(table.Names.size() - 1);
    table.Selected.push_back(BoolToText(selected));
    return;
  }
  const int deleted = FindComponentName(*ctx.seams.locale, table.Deleted, name);
  if (deleted >= 0) table.Deleted.erase(table.Deleted.begin() + deleted);
  StoreDescription(table, index, description);
  HaveSizeEntry(ctx, name);
  // A redefinition keeps the choice the user (or a loaded selection) made.
  if (table.Selected.size() <= static_cast<size_t>(index)) table.Selected.resize(index + 1);
  // Only an empty flag takes the default; "FALSE" is a choice and stays.
  if (table.Selected[index].empty()) table.Selected[index] = BoolToText(selected);
}

void DefinePredefinedComponent(RunContext& ctx) {
  // Takes the normal path, so a repeated call keeps the flag the component already has.
  DefineComponentEntry(ctx, kPredefinedComponent, "", true);
}

// The sizes stay so that a component defined again finds its seeded size instead of getting "0".
// The installed size is left alone too.
void ClearComponents(ComponentTable& table) {
  table.Names.clear();
  table.Selected.clear();
  table.Descriptions.clear();
  table.Deleted.clear();
  table.Hidden.clear();
  table.Locked.clear();
}

// Replaces the whole list, so entries that DefineComponentEntry added before this call are lost.
void SeedComponentSizes(RunContext& ctx) { Table(ctx).Sizes = ctx.Script.Components; }

// Stores the total of the moment. Later selection changes do not alter it, and TotalSelectedSize
// is 0 until the selection or a size changes.
void SumInstalledSize(RunContext& ctx) { Table(ctx).InstalledSize = SelectedComponentsSize(ctx); }

void ClearInstalledSize(ComponentTable& table) { table.InstalledSize = 0; }

}  // namespace qex
