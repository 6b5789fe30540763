/*
 * Decides whether a control lies on the form's glass and how its background is to be erased there.
 * The caller gets the system's facts from SystemGlassFacts and hands them to the rules, which
 * combine them with the control's place, its parent's buffering and the form's active state. The
 * erase rules only return a GlassErase and paint nothing. UpdateDoubleBuffered is the one function
 * here that changes the form's state.
 */
#include "setup/dialogs/controls/aero/on_glass.h"

#include "setup/dialogs/host/control_access.h"
#include "setup/dialogs/runtime/dialog_runtime.h"

namespace qex {

// A composition query without an answer counts as composition being off.
GlassFacts SystemGlassFacts(DialogRuntime& runtime) {
  return {.vista = !IsPreVistaWindows(runtime.ctx),
          .themes = runtime.display.ThemesActive(),
          .composition = runtime.ctx.seams.system_info->DwmCompositionEnabled().value_or(false)};
}

bool ControlLiesOnGlass(TPoolTemplate& form, const TDialogComponent& control) {
  int left = 0;
  int top = 0;
  // Adds up the offsets of the control and its containers. The topmost component, which has no
  // parent, is left out, so the sum is a position inside it.
  for (const TDialogComponent* c = &control; c != nullptr && c->Parent() != nullptr;
       c = c->Parent()) {
    left += IntegerProperty(*c, "Left");
    top += IntegerProperty(*c, "Top");
  }
  // The last pixel inside the control, not the first one after it: a left of 10 and a width of 100
  // give 109.
  const int right = left + IntegerProperty(control, "Width") - 1;
  const int bottom = top + IntegerProperty(control, "Height") - 1;
  return form.OnGlass(left, top) || form.OnGlass(right, top) || form.OnGlass(left, bottom) ||
         form.OnGlass(right, bottom);
}

bool ControlOnGlass(TPoolTemplate& form, const TDialogComponent& control, bool themes,
                    bool composition) {
  return themes && composition && ControlLiesOnGlass(form, control);
}

bool ParentDoubleBuffered(TPoolTemplate& form, const TDialogComponent& control) {
  TDialogComponent* parent = control.Parent();
  if (parent == nullptr) return false;
  if (parent == &form.Form().Form()) return BooleanProperty(*parent, "DoubleBuffered");
  return form.State(*parent).DoubleBuffered;
}

GlassErase PngControlErase(TPoolTemplate& form, const TDialogComponent& control,
                           const GlassFacts& facts) {
  if (!facts.vista || !facts.themes) return GlassErase::kInherited;
  const TDialogComponent& model = form.Form().Form();
  // Without composition the parent must be the form itself; a control inside a container keeps the
  // inherited erase.
  if (!facts.composition) {
    if (control.Parent() != &model || !model.HasProperty("WindowIsActive") ||
        !ControlLiesOnGlass(form, control)) {
      return GlassErase::kInherited;
    }
    return form.WindowIsActive() ? GlassErase::kActiveCaption : GlassErase::kInactiveCaption;
  }
  return AeroButtonErase(form, control, facts);
}

GlassErase AeroButtonErase(TPoolTemplate& form, const TDialogComponent& control,
                           const GlassFacts& facts) {
  if (ParentDoubleBuffered(form, control) &&
      ControlOnGlass(form, control, facts.themes, facts.composition)) {
    return GlassErase::kParentBackground;
  }
  return GlassErase::kInherited;
}

GlassErase ParentColourOnGlass(TPoolTemplate& form, const TDialogComponent& control,
                               const GlassFacts& facts) {
  // What counts is where the colour comes from, not who the parent is: a control nested in
  // containers that pass on the form's colour qualifies too. Unlike the button rules, this one
  // does not ask for a double-buffered parent.
  if (!facts.vista || !facts.themes || &ColourSource(control) != &form.Form().Form() ||
      !ControlLiesOnGlass(form, control)) {
    return GlassErase::kInherited;
  }
  if (facts.composition) return GlassErase::kParentBackground;
  return form.WindowIsActive() ? GlassErase::kActiveCaption : GlassErase::kInactiveCaption;
}

void UpdateDoubleBuffered(TPoolTemplate& form, TDialogComponent& control, const GlassFacts& facts) {
  form.State(control).DoubleBuffered =
      !ControlOnGlass(form, control, facts.themes, facts.composition);
}

}  // namespace qex
