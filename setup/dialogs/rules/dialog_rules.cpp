/*
 * Runs the conditional property assignments stored as text with a dialog form. ApplyDialogRules
 * has ParseDialogRule cut each line into parts, replaces values that name a property by that
 * property's text, compares as text and writes the target if the condition holds. Reads and writes
 * share FindPublished, so an unknown name reads as empty text in a condition and makes a write do
 * nothing.
 */
#include "setup/dialogs/rules/dialog_rules.h"

#include <algorithm>

#include "setup/debug_log/debug_log.h"
#include "setup/dialogs/forms/property_text.h"
#include "setup/text/comma_text.h"
#include "setup/text/text.h"

namespace qex {

namespace {

constexpr std::string_view kThen = ")  THEN  ";

// The text of S before the first `delimiter`, removed from S together with the delimiter.
std::string TakePart(std::string_view& s, std::string_view delimiter) {
  const size_t at = s.find(delimiter);
  if (at == std::string_view::npos) {
    // Capped because removing more than is left is undefined for a string_view; a short rest
    // simply becomes empty.
    s.remove_prefix(std::min(delimiter.size(), s.size()));
    return "";
  }
  std::string part(s.substr(0, at));
  s.remove_prefix(at + delimiter.size());
  return part;
}

// The first owned component of that name when it publishes that top-level property; nullptr
// otherwise.
TDialogComponent* FindPublished(const TDialogForm& form, std::string_view control,
                                std::string_view property) {
  for (const auto& component : form.Components()) {
    if (!SameTextAscii(component->Name(), control)) continue;
    for (const std::string& name : component->PublishedPropertyNames()) {
      if (SameTextAscii(name, property)) return component.get();
    }
    // The first component of that name decides, even if a later one of the same name has the
    // property.
    return nullptr;
  }
  return nullptr;
}

}  // namespace

TDialogRule ParseDialogRule(std::string_view line) {
  TDialogRule rule;
  std::string_view s = line.substr(std::min<size_t>(4, line.size()));
  // Only the condition decides the operator: a target value may itself hold " <> ".
  rule.NotEqual = s.substr(0, s.find(kThen)).find(" <> ") != std::string_view::npos;
  const std::string_view op = rule.NotEqual ? " <> " : " = ";
  // Each call consumes the front of s, so these must stay in the order of the line.
  rule.CondControl = TakePart(s, ".");
  rule.CondProperty = TakePart(s, op);
  rule.CondValue = TakePart(s, kThen);
  rule.TargetControl = TakePart(s, ".");
  rule.TargetProperty = TakePart(s, " := ");
  rule.TargetValue = TakePart(s, ";");
  return rule;
}

void ResolveRuleValue(const TDialogForm& form, std::string& value) {
  const size_t dot = value.find('.');
  if (dot == std::string::npos) return;
  const std::string_view control = std::string_view(value).substr(0, dot);
  const std::string_view property = std::string_view(value).substr(dot + 1);
  if (const TDialogComponent* component = FindPublished(form, control, property)) {
    // control and property point into value, so neither may be used once value is assigned.
    value = component->PropertyText(property).value_or(value);
  }
}

std::string GetComponentProperty(const TDialogForm& form, std::string_view control_name,
                                 std::string_view property_name) {
  const TDialogComponent* component = FindPublished(form, control_name, property_name);
  return component ? component->PropertyText(property_name).value_or("") : "";
}

void SetComponentProperty(TDialogForm& form, std::string_view control_name,
                          std::string_view property_name, std::string_view value) {
  TDialogComponent* component = FindPublished(form, control_name, property_name);
  if (!component) return;
  // A property without a text counts as different here, so the write is attempted.
  if (component->PropertyText(property_name) != value) {
    component->SetPropertyText(property_name, value);
  }
}

void ApplyDialogRules(RunContext& ctx, TDialogForm& form) {
  for (const std::string& line : FromCommaText(form.RulesText)) {
    TDialogRule rule = ParseDialogRule(line);
    ResolveRuleValue(form, rule.CondValue);
    // Unlike the names, the values compare with case: true does not match True.
    const bool equal =
        GetComponentProperty(form, rule.CondControl, rule.CondProperty) == rule.CondValue;
    // Skips when the condition fails: equal texts under <> (true == true) or differing texts under
    // = (false == false).
    if (equal == rule.NotEqual) continue;
    ResolveRuleValue(form, rule.TargetValue);
    try {
      SetComponentProperty(form, rule.TargetControl, rule.TargetProperty, rule.TargetValue);
    } catch (const EPropertyError& error) {
      ctx.Log.Write("Dialog rule skipped: " + line + " (" + error.what() + ")");
    }
  }
}

}  // namespace qex
