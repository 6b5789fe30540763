#pragma once

#include "setup/dialogs/host/pool_template.h"

namespace qex {

class DialogRuntime;

// What the system is like when an Aero control asks about glass.
struct GlassFacts {
  // Windows Vista or later.
  bool vista = true;
  // Visual styles are on.
  bool themes = true;
  // Desktop composition is on.
  bool composition = true;
};
// The facts of the system the run shows its dialogs on.
GlassFacts SystemGlassFacts(DialogRuntime& runtime);

// The form's glass frame is on and reaches the control: a sheet of glass, or any of the
// control's corners outside the frame's inner rectangle.
bool ControlLiesOnGlass(TPoolTemplate& form, const TDialogComponent& control);

// The Aero controls' rule: visual styles and desktop composition are on, and the control lies
// on the form's glass.
bool ControlOnGlass(TPoolTemplate& form, const TDialogComponent& control, bool themes,
                    bool composition);

// How an Aero control erases its background before it draws.
enum class GlassErase {
  // As any control: its parent's background with visual styles, else its own colour.
  kInherited,
  // Without composition, on the form's glass: the colour of an active or an inactive caption's
  // gradient, as the form paints its glass there.
  kActiveCaption,
  kInactiveCaption,
  // Under composition, on glass: the parent's background, through which the glass shows.
  kParentBackground,
};

// The control's parent draws through an off-screen buffer (the form's DoubleBuffered, or a
// container's run-time state).
bool ParentDoubleBuffered(TPoolTemplate& form, const TDialogComponent& control);

// The PNG button's and the PNG image's erase, on Windows Vista and later with visual styles:
// without composition, a control directly on the form that lies on its glass takes the caption
// gradient's colour that the form's WindowIsActive selects; with composition and a
// double-buffered parent, a control on glass takes the parent's background.
GlassErase PngControlErase(TPoolTemplate& form, const TDialogComponent& control,
                           const GlassFacts& facts);
// The owner-drawn Aero button's erase: on glass with a double-buffered parent, the parent's
// background.
GlassErase AeroButtonErase(TPoolTemplate& form, const TDialogComponent& control,
                           const GlassFacts& facts);

// The background of a control that shows its parent's colour (labels, check boxes, group
// boxes, ...) where that colour is the form's and the control lies on the form's glass, on
// Windows Vista and later with visual styles: the glass as the form paints it there. Without
// composition the colour of the caption's gradient that the form's WindowIsActive selects;
// under composition the parent's background, through which the glass shows. Elsewhere, and for
// a control on a container of its own colour, kInherited.
GlassErase ParentColourOnGlass(TPoolTemplate& form, const TDialogComponent& control,
                               const GlassFacts& facts);

// UpdateDoubleBuffered of both Aero button classes: the button draws through an off-screen
// buffer exactly when it is not on glass.
void UpdateDoubleBuffered(TPoolTemplate& form, TDialogComponent& control, const GlassFacts& facts);

}  // namespace qex
