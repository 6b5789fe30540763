#pragma once

#include <optional>
#include <string>

#include "platform/data_protection.h"

namespace platform {

// Protects by a reversible scrambling behind a seal, so that the clear text never shows in what
// it returns. Without `available` (a system without the API) every call fails; with
// `other_machine` what was protected before no longer reads back.
class FakeDataProtection : public DataProtection {
 public:
  static constexpr char kSeal[] = "sealed:";
  static constexpr char kMask = 0x5A;

  std::optional<std::string> ProtectForMachine(const std::string& clear, uint32_t& error) override {
    error = 0;
    if (!available) return std::nullopt;
    std::string sealed = kSeal;
    for (char c : clear) sealed.push_back(static_cast<char>(c ^ kMask));
    return sealed;
  }
  std::optional<std::string> Unprotect(const std::string& protected_bytes,
                                       uint32_t& error) override {
    error = 0;
    if (!available) return std::nullopt;
    if (other_machine || !protected_bytes.starts_with(kSeal)) {
      error = kBadData;
      return std::nullopt;
    }
    std::string clear;
    for (char c : protected_bytes.substr(sizeof(kSeal) - 1)) {
      clear.push_back(static_cast<char>(c ^ kMask));
    }
    return clear;
  }

  // ERROR_INVALID_DATA, as the system answers for bytes it cannot read back.
  static constexpr uint32_t kBadData = 13;
  bool available = true;
  bool other_machine = false;
};

}  // namespace platform
