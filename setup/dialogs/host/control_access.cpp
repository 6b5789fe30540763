/*
 * Gives the dialog runtime typed access to component properties by name, and answers questions
 * about the Windows version and the glass frame. Readers turn a missing property into 0, false or
 * empty text, and writers skip it, so callers need not know which control class has which
 * property. The typed writers format their value as text and go through SetProperty. Version
 * answers come from the system_info seam at each call.
 */
#include "setup/dialogs/host/control_access.h"

#include "setup/dialogs/host/dialog_display.h"
#include "setup/text/text.h"

namespace qex {

int Tag(const TDialogComponent& control) { return IntegerProperty(control, "Tag"); }

std::string HintOf(const TDialogComponent& control) { return TextProperty(control, "Hint"); }

int IntegerProperty(const TDialogComponent& control, std::string_view name) {
  // A missing property and a stored 0 look the same to the caller.
  const std::optional<FormValue> value = control.PropertyValue(name);
  return value ? static_cast<int>(value->integer) : 0;
}

bool BooleanProperty(const TDialogComponent& control, std::string_view name) {
  // The comparison is exact, so the text must be "True" with this case, as SetBooleanProperty
  // writes it.
  return control.PropertyText(name) == "True";
}

std::string TextProperty(const TDialogComponent& control, std::string_view name) {
  return control.PropertyText(name).value_or("");
}

int32_t NamedIntegerProperty(const TDialogComponent& control, std::string_view name) {
  const std::optional<FormValue> value = control.PropertyValue(name);
  if (!value) return 0;
  // A plain number needs no lookup. An identifier is searched in the property type's named values
  // without regard to case; an unknown one gives 0.
  if (value->type != TValueType::vaIdent) return static_cast<int32_t>(value->integer);
  if (const PropertyType* type = control.PropertyTypeOf(name)) {
    for (const NamedValue& named : type->named_values) {
      if (SameTextAscii(named.ident, value->text)) return named.value;
    }
  }
  return 0;
}

const TDialogComponent& ColourSource(const TDialogComponent& control) {
  const TDialogComponent* source = &control;
  // A control without a ParentColor property also passes the question upward. For a label with
  // ParentColor True on a panel with it False, the panel is returned. The walk ends at a component
  // without a parent.
  while (source->Parent() &&
         (!source->HasProperty("ParentColor") || BooleanProperty(*source, "ParentColor"))) {
    source = source->Parent();
  }
  return *source;
}

void SetProperty(TDialogComponent& control, std::string_view name, std::string_view text) {
  if (control.HasProperty(name)) control.SetPropertyText(name, text);
}

void SetIntegerProperty(TDialogComponent& control, std::string_view name, int value) {
  SetProperty(control, name, std::to_string(value));
}

void SetBooleanProperty(TDialogComponent& control, std::string_view name, bool value) {
  SetProperty(control, name, value ? "True" : "False");
}

bool IsPreVistaWindows(RunContext& ctx) { return ctx.seams.system_info->Version().major < 6; }

bool IsWindowsXPOrLater(RunContext& ctx) {
  const platform::OsVersion version = ctx.seams.system_info->Version();
  // Windows 2000 reports 5.0 and is left out; XP reports 5.1.
  return version.major > 5 || (version.major == 5 && version.minor > 0);
}

bool IsWindows7OrLater(RunContext& ctx) {
  const platform::OsVersion version = ctx.seams.system_info->Version();
  // Vista reports 6.0 and is left out; Windows 7 reports 6.1.
  return version.major > 6 || (version.major == 6 && version.minor > 0);
}

bool IsGlassActive(RunContext& ctx, DialogDisplay& display, const TDialogComponent& form,
                   bool for_themes) {
  if (IsPreVistaWindows(ctx)) return false;
  if (!BooleanProperty(form, "GlassFrame.Enabled")) return false;
  if (for_themes) return display.ThemesActive();
  // When the composition state cannot be obtained, glass counts as off.
  return ctx.seams.system_info->DwmCompositionEnabled().value_or(false);
}

}  // namespace qex
