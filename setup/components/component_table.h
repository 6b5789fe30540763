#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "setup/context/run_context.h"

namespace qex {

// Operations on the run's component table (RunContext::Components). Names are compared without
// regard to case by the user's locale. A component is selected when it is defined, not deleted
// and its flag reads as true.

inline constexpr char kPredefinedComponent[] = "QUIB-PREDEF-COMPONENT";

// Position of the first name equal to `name`; -1 when none.
int ComponentIndex(RunContext& ctx, std::string_view name);
bool IsComponentDefined(RunContext& ctx, std::string_view name);
bool IsComponentDeleted(RunContext& ctx, std::string_view name);
bool IsComponentSelected(RunContext& ctx, std::string_view name);
void SetComponentSelected(ComponentTable& table, int index, bool selected);
// Nothing for an undefined name.
void SetComponentSelectedByName(RunContext& ctx, std::string_view name, bool selected);
// The size after the first sizes-list entry equal to the name (sizes compared too); 0 when none
// or when it is no number.
int64_t ComponentSize(RunContext& ctx, std::string_view name);
// Sizes of the selected components less the installed size.
int64_t TotalSelectedSize(RunContext& ctx);
// Empty for an undefined name or a missing entry.
std::string GetComponentDescription(RunContext& ctx, std::string_view name);
// The name or one of its ancestors ("A" and "A\B" of "A\B\C") is in the locked (hidden) list.
bool IsComponentChoiceLocked(RunContext& ctx, std::string_view name);
bool IsComponentHidden(RunContext& ctx, std::string_view name);
// Defines a new component, or revives a known one (taken out of the deleted list) keeping its
// choice; either way the description is stored and the name gets a size entry when it has none.
void DefineComponentEntry(RunContext& ctx, const std::string& name, const std::string& description,
                          bool selected);
// Defines QUIB-PREDEF-COMPONENT, selected.
void DefinePredefinedComponent(RunContext& ctx);
// Empties every list but the sizes.
void ClearComponents(ComponentTable& table);
// The sizes list := the script's component sizes (at the start of the run).
void SeedComponentSizes(RunContext& ctx);
// Installed size := the sizes of the selected components (not deleted).
void SumInstalledSize(RunContext& ctx);
void ClearInstalledSize(ComponentTable& table);

// Names equal without regard to case (the user's locale).
bool SameComponentName(platform::Locale& locale, std::string_view a, std::string_view b);
// Index of the first entry of `list` equal to `name` in that sense; -1 when none.
int FindComponentName(platform::Locale& locale, const std::vector<std::string>& list,
                      std::string_view name);

}  // namespace qex
