#pragma once

#include "setup/dialogs/controls/control_registry.h"

namespace qex {

// THTMLViewer.
void DeclareHtmlControls(ControlClassTable& table);

}  // namespace qex
