/*
 * Carries out the script statements that define components and change their state, size, lock and
 * visibility, and that save or load the user's choices. The handlers take the component name from
 * parameter 1 and work on the component table in the run context, so the effect of one statement
 * is seen by the next. Names are compared through FindComponentName with the platform's locale. A
 * name that was never defined is not put on the deleted, locked or hidden lists and is given no
 * size by Set Component Space.
 */
#include "setup/statements/components/component_statements.h"

#include <string>

#include "setup/components/component_table.h"
#include "setup/components/feature_selections.h"
#include "setup/run/script_run.h"
#include "setup/script/statement_validation.h"
#include "setup/system/wow64_redirection.h"
#include "setup/text/number_text.h"
#include "setup/text/path_texts.h"
#include "setup/translations/localize_param.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

// Translation comes before expansion, so variable references in a translated name are resolved
// too.
std::string ComponentName(ScriptRun& run) {
  return ExpandVariables(run.ctx.VariableStore, run.LocalizedParam(1));
}

// Parameter 2 is read as it stands, with no variables expanded, unlike the size in
// SetComponentSpace.
bool Flag(ScriptRun& run) { return TextToBool(run.Param(2)); }

// Adds a defined component to a list once.
void AddDefined(ScriptRun& run, std::vector<std::string>& list, const std::string& name) {
  // The first spelling stays: after "Main" is listed, adding "main" changes nothing.
  if (IsComponentDefined(run.ctx, name) &&
      FindComponentName(*run.ctx.seams.locale, list, name) < 0) {
    list.push_back(name);
  }
}

// One removal is enough for names that came through AddDefined, which lists a name once. A name
// that is not listed is left alone.
void RemoveFirst(ScriptRun& run, std::vector<std::string>& list, const std::string& name) {
  const int index = FindComponentName(*run.ctx.seams.locale, list, name);
  if (index >= 0) list.erase(list.begin() + index);
}

void DefineComponent(ScriptRun& run) {
  RunContext& ctx = run.ctx;
  const std::string name = ComponentName(run);
  // The description is the statement's second translated text.
  std::string description = run.Param(3);
  if (!run.language.empty()) description = LocalizeParam(ctx, description, run.StatementId(), 2);
  description = ExpandVariables(ctx.VariableStore, description);
  // A translated name takes the size of the name the script was packed with; the size goes in
  // before the definition, which would otherwise give the new name a size of 0 first.
  if (!run.language.empty()) {
    // The size is looked up under the untranslated name. With "Program" packed at 4096 and
    // translated as "Programm", the new name gets 4096. A size of 0 is not copied, and a size
    // already stored under the new name is kept.
    const int64_t size = ComponentSize(ctx, ExpandVariables(ctx.VariableStore, run.Param(1)));
    auto& sizes = ctx.Components.Sizes;
    if (size != 0 && FindComponentName(*ctx.seams.locale, sizes, name) < 0) {
      // Sizes is a flat list in which each name is followed by its size, so the two must be added
      // together and in this order.
      sizes.push_back(name);
      sizes.push_back(Int64ToText(size));
    }
  }
  DefineComponentEntry(ctx, name, description, Flag(run));
}

void DeleteComponent(ScriptRun& run) {
  AddDefined(run, run.ctx.Components.Deleted, ComponentName(run));
}

void GetComponentSpace(ScriptRun& run) {
  const std::string result = run.Param(2);
  if (result.empty()) return;
  const std::string name = ComponentName(run);
  // An empty name asks for the total of the selected components. With Main (1000) selected and
  // Main\Docs (250) not, that is 1000, and 1250 once both are selected.
  const int64_t size = name.empty() ? TotalSelectedSize(run.ctx) : ComponentSize(run.ctx, name);
  UpdateVariable(run.ctx, result, Int64ToText(size), "Get Component Space Action");
}

void GetComponentState(ScriptRun& run) {
  const std::string result = run.Param(2);
  if (result.empty()) return;
  UpdateVariable(run.ctx, result, BoolToText(IsComponentSelected(run.ctx, ComponentName(run))),
                 "Get Component State Action");
}

void SetComponentState(ScriptRun& run) {
  SetComponentSelectedByName(run.ctx, ComponentName(run), Flag(run));
}

void SetComponentSpace(ScriptRun& run) {
  RunContext& ctx = run.ctx;
  const std::string name = ComponentName(run);
  const std::optional<int64_t> size =
      ParseDecimal(ExpandVariables(ctx.VariableStore, run.Param(2)));
  // A text that is no decimal number, such as "lots", leaves the old size in place. A negative
  // number such as -3 is stored.
  if (!IsComponentDefined(ctx, name) || !size) return;
  auto& sizes = ctx.Components.Sizes;
  const int index = FindComponentName(*ctx.seams.locale, sizes, name);
  if (index < 0) {
    sizes.push_back(name);
    sizes.push_back(Int64ToText(*size));
  } else if (static_cast<size_t>(index) + 1 < sizes.size()) {
    // The size sits right after its name. If the name is the last entry and has no size yet, the
    // branch below adds one.
    sizes[index + 1] = Int64ToText(*size);
  } else {
    sizes.push_back(Int64ToText(*size));
  }
}

// A false flag puts a defined component on the list, a true one takes it off.
void SetListed(ScriptRun& run, std::vector<std::string>& list) {
  const std::string name = ComponentName(run);
  if (Flag(run)) {
    RemoveFirst(run, list, name);
  } else {
    AddDefined(run, list, name);
  }
}

// FALSE locks the user's choice and TRUE frees it again.
void SetComponentChoice(ScriptRun& run) { SetListed(run, run.ctx.Components.Locked); }

// FALSE hides the component and TRUE shows it again.
void SetComponentVisibility(ScriptRun& run) { SetListed(run, run.ctx.Components.Hidden); }

void SaveSelections(ScriptRun& run) {
  const std::string file = ExpandVariables(run.ctx.VariableStore, run.Param(1));
  // The selections file is named as the script sees the file system, without WOW64
  // redirection for a 64-bit package.
  const Wow64RedirectionOff redirection(run.ctx);
  SaveFeatureSelections(run.ctx, file, SelectionsSave::kFull, "");
}

void LoadSelections(ScriptRun& run) {
  const std::string file = ExpandVariables(run.ctx.VariableStore, run.Param(1));
  const Wow64RedirectionOff redirection(run.ctx);
  LoadFeatureSelections(run.ctx, file, SelectionsLoad::kMerge);
}

}  // namespace

void AddComponentStatements(StatementCatalogue& catalogue) {
  constexpr StatementFamily kFamily = StatementFamily::kComponents;
  catalogue.Declare("Define Component", kFamily, DefineComponent);
  catalogue.Declare("Delete Component", kFamily, DeleteComponent);
  // The check looks at parameter 2, the result variable, when the script is compiled; the handler
  // also returns early when it is empty.
  catalogue.Declare("Get Component Space", kFamily, GetComponentSpace,
                    {.check = ResultRequired<2>});
  catalogue.Declare("Get Component State", kFamily, GetComponentState,
                    {.check = ResultRequired<2>});
  catalogue.Declare("Set Component State", kFamily, SetComponentState);
  catalogue.Declare("Set Component Space", kFamily, SetComponentSpace);
  catalogue.Declare("Set Component Choice", kFamily, SetComponentChoice);
  catalogue.Declare("Set Component Visibility", kFamily, SetComponentVisibility);
  catalogue.Declare("Save Feature Selections", kFamily, SaveSelections);
  catalogue.Declare("Load Feature Selections", kFamily, LoadSelections);
}

}  // namespace qex
