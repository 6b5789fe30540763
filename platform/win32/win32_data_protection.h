/*
 * Declares the Windows implementation of the DataProtection interface, whose calls report an error
 * number by reference, with a lazily loaded crypt32.dll held per object.
 */
#pragma once

#include "platform/data_protection.h"
#include "platform/win32/lazy_library.h"

namespace platform {

class Win32DataProtection : public DataProtection {
 public:
  std::optional<std::string> ProtectForMachine(const std::string& clear, uint32_t& error) override;
  std::optional<std::string> Unprotect(const std::string& protected_bytes,
                                       uint32_t& error) override;

 private:
  LazyLibrary crypt32_{"crypt32.dll"};
};

}  // namespace platform
