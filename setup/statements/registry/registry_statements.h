#pragma once

#include <string>
#include <vector>

#include "setup/context/run_context.h"
#include "setup/script/statement_catalogue.h"

namespace qex {

// Markers a registry read stores in place of a value (exact texts).
inline constexpr char kRegistryNoKey[] = "NO$KEY";
inline constexpr char kRegistryNoValue[] = "NO$VALUE";
inline constexpr char kRegistryUnknownType[] = "UNKNOWN$TYPE";
inline constexpr char kRegistryReadError[] = "READ$ERROR";
inline constexpr char kRegistryBinaryValue[] = "BINARY$VALUE";

// The statements "Read Registry" and "Check Registry". Parameters: the result variable (as
// written), the root key number (0 HKEY_CLASSES_ROOT, 1 HKEY_CURRENT_USER, 2 HKEY_LOCAL_MACHINE,
// 3 HKEY_USERS, 4 HKEY_CURRENT_CONFIG), the key path and the value name (both path-expanded; an
// empty name is the key's default value); a missing parameter counts as empty.
//
// The value is read in the package's registry view: texts as stored (references unexpanded),
// numbers as signed decimal, binary data as upper-case hexadecimal, multi-strings joined by
// "$NEWLINE$". "Check Registry" stores a marker when the read fails, "Read Registry" empty text.
// A root key number that is not a decimal integer raises EConvertError before any key is opened;
// a number outside 0-4 reads as a key that does not open.
void ReadRegistry(RunContext& ctx, const std::vector<std::string>& parameters);
void CheckRegistry(RunContext& ctx, const std::vector<std::string>& parameters);

// "Read Registry" and "Check Registry" with parameters 1 to 4 of the statement running.
void AddRegistryStatements(StatementCatalogue& catalogue);

}  // namespace qex
