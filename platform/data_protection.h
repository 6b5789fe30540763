#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// Secrets that a later run on this machine reads back, protected by the system (the data
// protection API of crypt32.dll, bound when first needed): the protected bytes read back only on
// the machine that protected them, under any of its accounts.
class DataProtection {
 public:
  virtual ~DataProtection() = default;

  // `clear` protected for this machine; nullopt when the system cannot protect it (no data
  // protection API, or the call failed: `error` then holds the system's error code, 0 when the
  // API is missing).
  virtual std::optional<std::string> ProtectForMachine(const std::string& clear,
                                                       uint32_t& error) = 0;
  // The clear bytes of `protected_bytes`; nullopt when they do not read back here (made on
  // another machine, damaged, or no data protection API), with the error code as above.
  virtual std::optional<std::string> Unprotect(const std::string& protected_bytes,
                                               uint32_t& error) = 0;
};

}  // namespace platform
