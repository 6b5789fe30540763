#pragma once

#include "setup/dialogs/controls/control_registry.h"

namespace qex {

// TLabel and TStaticText.
void DeclareLabelControls(ControlClassTable& table);

// A progress text label: Tag 1 shows the progress text, others refresh their caption.
void RefreshProgressText(const ProgressUpdate& update, TDialogComponent& c);

}  // namespace qex
