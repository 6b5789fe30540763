#pragma once

#include "setup/script/statement_catalogue.h"

namespace qex {

// The message, tray and dialog statements: "Display Dialog" and "Hide Dialog" (the dialogs
// themselves through the host), "MessageBox", "MessageBalloon" and "System Tray"; "Web Media
// Block" is not built yet.
void AddDialogStatements(StatementCatalogue& catalogue);

}  // namespace qex
