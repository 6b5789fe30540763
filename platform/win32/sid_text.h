#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "platform/win32/lazy_library.h"

namespace platform {

struct LocalMemoryFree {
  void operator()(void* memory) const { LocalFree(memory); }
};
// A SID the system allocated with LocalAlloc.
using LocalSid = std::unique_ptr<std::remove_pointer_t<PSID>, LocalMemoryFree>;

// SID texts ("S-1-5-32-544") and SIDs through advapi32's conversions, bound on first use.
class SidTexts {
 public:
  // The SID of a text; empty for a malformed text, and when the system has no conversion (with
  // `must_bind` a missing conversion throws MissingSystemFunction instead).
  LocalSid ToSid(const std::string& text, bool must_bind);
  // The text of a SID; nullopt when it cannot be converted.
  std::optional<std::string> ToText(PSID sid);
  // advapi32 as bound for its other account functions.
  LazyLibrary& advapi32() { return advapi32_; }

 private:
  LazyLibrary advapi32_{"advapi32.dll"};
};

}  // namespace platform
