#pragma once

#include <cstdint>
#include <string>

#include "platform/registry.h"
#include "setup/native/native_thread.h"

namespace qex {

// The registry writes actions make inside their own work (file types, service descriptions,
// ODBC drivers, ...): each performs a nested "Write Registry" action, so the value gets its own
// undo entry (a replaced value is put back, a new one deleted with the keys made for it) unless
// it is `permanent`. Errors follow the error policy; false when the write stopped the action.
bool WriteRegistryString(TNativeThread& thread, platform::RootKey root, const std::string& key,
                         const std::string& name, const std::string& value, bool permanent);
bool WriteRegistryInteger(TNativeThread& thread, platform::RootKey root, const std::string& key,
                          const std::string& name, int32_t value, bool permanent);

}  // namespace qex
