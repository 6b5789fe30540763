#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/data_protection.h"
#include "setup/debug_log/debug_log.h"

namespace qex {

// Secrets that the engine keeps in its files for a later run on this machine (a password of the
// installer property record, a persisted password variable): protected by the system for this
// machine and written as kProtectedTextPrefix followed by the protected bytes in hexadecimal.

inline constexpr char kProtectedTextPrefix[] = "$PROTECTED$";

// The protected form of `clear`; nullopt when the system cannot protect it (written to the debug
// log with `what`, which names the secret without showing it).
std::optional<std::string> ProtectText(platform::DataProtection& data_protection, DebugLog& log,
                                       std::string_view clear, const std::string& what);

// `text` is a protected form (it begins with kProtectedTextPrefix).
bool IsProtectedText(std::string_view text);

// The clear text of `text`: a protected form read back, any other text as it is; nullopt when a
// protected form does not read back on this machine (written to the debug log with `what`).
std::optional<std::string> UnprotectText(platform::DataProtection& data_protection, DebugLog& log,
                                         std::string_view text, const std::string& what);

}  // namespace qex
