#pragma once

#include "setup/dialogs/controls/control_registry.h"

namespace qex {

class TPoolTemplate;

// TAeroButton, TAeroPngButton, TAeroBackButton, TGlowLabel and TAeroPngImage.
void DeclareAeroControls(ControlClassTable& table);

// The text of an auto-sized glow label, measured as for a plain label, sets its bounds (with
// the glow margin they carry); nothing without AutoSize.
void FitGlowLabelToText(TPoolTemplate& form, TDialogComponent& label, int text_width,
                        int text_height);

}  // namespace qex
