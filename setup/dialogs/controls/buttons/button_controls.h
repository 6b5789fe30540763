#pragma once

#include "setup/dialogs/controls/control_registry.h"

namespace qex {

// Push buttons (TButton, TBitBtn, TSpeedButton, TRzBmpButton), check boxes and radio buttons.
void DeclareButtonControls(ControlClassTable& table);

// A push control's click handler is (re)attached and its caption refreshed in the run
// language.
void RefreshPushControl(const ProgressUpdate& update, TDialogComponent& c, const char* handler);

}  // namespace qex
