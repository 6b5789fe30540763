#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "setup/native/native_actions.h"

namespace qex {

// "Install ODBC Driver" (its files, then the driver's registration with its usage count) and
// "Create ODBC DSN", with their undo kinds "Delete ODBC Driver" and "Remove ODBC DSN".
void AddOdbcActions(NativeActionTable& table);

// The non-empty lines of a field whose lines are joined by "$NEWLINE$" (any case).
std::vector<std::string> AttributeLines(std::string_view text);
// Those lines read as "name=value" (a line without "=" is a name with an empty value).
std::vector<std::pair<std::string, std::string>> SplitNameValueLines(std::string_view text);

// The attribute lines of a description field ("$NEWLINE$" between lines, any case) as the ODBC
// installer takes them: "DSN=<name>", then each non-empty line, each ended by a NUL, the list by
// a second NUL.
std::string DataSourceAttributes(std::string_view name, std::string_view lines);

}  // namespace qex
