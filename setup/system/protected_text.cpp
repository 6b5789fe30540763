/*
 * Seals a secret through the system's data protection into a prefixed hexadecimal text, and turns
 * such a text back. The prefix alone decides whether reading back decodes anything; failures in
 * either direction go to the debug log and give nullopt.
 */
#include "setup/system/protected_text.h"

#include "setup/debug_log/debug_log.h"
#include "setup/system/hex_text.h"

namespace qex {
namespace {

std::string ErrorSuffix(uint32_t error) {
  return error == 0 ? " (the system has no data protection)"
                    : " (error " + std::to_string(error) + ")";
}

}  // namespace

std::optional<std::string> ProtectText(platform::DataProtection& data_protection, DebugLog& log,
                                       std::string_view clear, const std::string& what) {
  // Starts at 0 so that a failure that reports no code gets the wording for a system without data
  // protection.
  uint32_t error = 0;
  const std::optional<std::string> sealed =
      data_protection.ProtectForMachine(std::string(clear), error);
  if (!sealed) {
    log.Write(what + " cannot be protected and is not kept" + ErrorSuffix(error));
    return std::nullopt;
  }
  return kProtectedTextPrefix + BytesToHex(*sealed);
}

bool IsProtectedText(std::string_view text) { return text.starts_with(kProtectedTextPrefix); }

std::optional<std::string> UnprotectText(platform::DataProtection& data_protection, DebugLog& log,
                                         std::string_view text, const std::string& what) {
  if (!IsProtectedText(text)) return std::string(text);
  const std::optional<std::string> sealed =
      HexToBytes(text.substr(std::string_view(kProtectedTextPrefix).size()));
  uint32_t error = 0;
  std::optional<std::string> clear;
  // Text that is no hexadecimal never reaches the system; `sealed` then also selects the log
  // message.
  if (sealed) clear = data_protection.Unprotect(*sealed, error);
  if (!clear) {
    log.Write(what + " cannot be read back on this machine" +
              (sealed ? ErrorSuffix(error) : std::string(" (no hexadecimal text)")));
  }
  return clear;
}

}  // namespace qex
