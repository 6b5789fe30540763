#pragma once

#include <string>
#include <string_view>

#include "setup/context/run_context.h"
#include "setup/dialogs/forms/dialog_form.h"
#include "setup/dialogs/forms/property_text.h"

namespace qex {

// Dialog rules: each line of a dialog's rules file (`<dialog file>.qexf`) reads
//   IF (<control>.<property> <op> <value>)  THEN  <control>.<property> := <value>;
// with <op> " = " or " <> ". When the comparison holds, the target property is set.

struct TDialogRule {
  bool NotEqual = false;
  std::string CondControl;
  std::string CondProperty;
  std::string CondValue;
  std::string TargetControl;
  std::string TargetProperty;
  std::string TargetValue;
};

// Splits one line. The first four characters ("IF (") are skipped; the operator is " <> " when
// the condition (the text before ")  THEN  ") holds it, else " = ". Each part ends at its
// delimiter: "." , the operator, ")  THEN  ", ".", " := ", ";". A missing delimiter gives an
// empty part and removes only as many characters as the delimiter has.
TDialogRule ParseDialogRule(std::string_view line);

// A value "<control>.<property>" naming a published property of a component of the form becomes
// that property's current text; any other value stays as it is.
void ResolveRuleValue(const TDialogForm& form, std::string& value);

// The text of a published top-level property of the owned component named ControlName (both
// names in any case); empty when there is no such component or property.
std::string GetComponentProperty(const TDialogForm& form, std::string_view control_name,
                                 std::string_view property_name);

// Sets that property from the text Value, only when its current text differs. Nothing happens
// when there is no such component or property. Raises EPropertyError when the property does not
// take the text.
void SetComponentProperty(TDialogForm& form, std::string_view control_name,
                          std::string_view property_name, std::string_view value);

// Applies every rule of form.RulesText once, in order; a rule sees what earlier ones wrote.
// A rule whose target does not take its value is written to the debug log and skipped; the
// others still run.
void ApplyDialogRules(RunContext& ctx, TDialogForm& form);

}  // namespace qex
