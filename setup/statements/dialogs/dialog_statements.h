#pragma once

#include "setup/script/statement_catalogue.h"

namespace qex {

// The message, tray and dialog statements: "Display Dialog" and "Hide Dialog" (the dialogs
// themselves through the host), "MessageBox", "MessageBalloon", "System Tray" and "Web Media
// Block".
void AddDialogStatements(StatementCatalogue& catalogue);

}  // namespace qex
