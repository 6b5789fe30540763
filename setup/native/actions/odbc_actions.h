#pragma once

#include <string>
#include <string_view>

#include "setup/native/native_actions.h"

namespace qex {

// "Create ODBC DSN" and its undo ("Remove ODBC DSN").
void AddOdbcActions(NativeActionTable& table);

// The attribute lines of a description field ("$NEWLINE$" between lines, any case) as the ODBC
// installer takes them: "DSN=<name>", then each non-empty line, each ended by a NUL, the list by
// a second NUL.
std::string DataSourceAttributes(std::string_view name, std::string_view lines);

}  // namespace qex
