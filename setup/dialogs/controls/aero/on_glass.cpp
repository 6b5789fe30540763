#include "setup/dialogs/controls/aero/on_glass.h"

#include "setup/dialogs/host/control_access.h"

namespace qex {

bool ControlOnGlass(TPoolTemplate& form, const TDialogComponent& control, bool themes,
                    bool composition) {
  if (!themes || !composition) return false;
  int left = 0;
  int top = 0;
  for (const TDialogComponent* c = &control; c != nullptr && c->Parent() != nullptr;
       c = c->Parent()) {
    left += IntegerProperty(*c, "Left");
    top += IntegerProperty(*c, "Top");
  }
  const int right = left + IntegerProperty(control, "Width") - 1;
  const int bottom = top + IntegerProperty(control, "Height") - 1;
  return form.OnGlass(left, top) || form.OnGlass(right, top) || form.OnGlass(left, bottom) ||
         form.OnGlass(right, bottom);
}

}  // namespace qex
