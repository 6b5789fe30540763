#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/odbc.h"
#include "platform/registry.h"

namespace qex {

// Where ODBC keeps its drivers: a key per driver (its files, "UsageCount" and attributes) and the
// list of installed drivers, both under HKEY_LOCAL_MACHINE.
inline constexpr platform::RootKey kOdbcRoot = platform::RootKey::kLocalMachine;
inline constexpr char kOdbcDriversKey[] = "SOFTWARE\\ODBC\\ODBCINST.INI\\";
inline constexpr char kOdbcDriverListKey[] = "SOFTWARE\\ODBC\\ODBCINST.INI\\ODBC Drivers";

// The non-empty lines of a field whose lines are joined by "$NEWLINE$" (any case).
std::vector<std::string> AttributeLines(std::string_view text);
// Those lines read as "name=value" (a line without "=" is a name with an empty value).
std::vector<std::pair<std::string, std::string>> SplitNameValueLines(std::string_view text);

// The attribute lines of a description field ("$NEWLINE$" between lines, any case) as the ODBC
// installer takes them: "DSN=<name>", then each non-empty line, each ended by a NUL, the list by
// a second NUL.
std::string DataSourceAttributes(std::string_view name, std::string_view lines);

// Adds the data source `name` of `driver` for this user or, with `system`, for every user, with
// the attribute lines of `lines`. False, with the installer's reason in `error_text`, when ODBC
// refused it.
bool AddDataSource(platform::Odbc& odbc, bool system, const std::string& driver,
                   std::string_view name, std::string_view lines, std::string& error_text);
// Removes the data source `name` of `driver` (a system one with `system`).
bool RemoveDataSource(platform::Odbc& odbc, bool system, const std::string& driver,
                      std::string_view name, std::string& error_text);

}  // namespace qex
