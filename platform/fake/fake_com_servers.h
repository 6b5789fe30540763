#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/com_servers.h"

namespace platform {

// Libraries the test names as registrable; records every call as (file, register).
class FakeComServers : public ComServers {
 public:
  bool RegisterTypeLibrary(const std::string& file, bool register_it) override {
    type_library_calls.emplace_back(file, register_it);
    return registrable.contains(file) && (register_it || unregister_type_library_present);
  }
  bool CallServerRegistration(const std::string& file, bool register_it) override {
    server_calls.emplace_back(file, register_it);
    return registrable.contains(file);
  }

  std::set<std::string> registrable;
  // The system has UnRegisterTypeLib.
  bool unregister_type_library_present = true;
  std::vector<std::pair<std::string, bool>> type_library_calls;
  std::vector<std::pair<std::string, bool>> server_calls;
};

}  // namespace platform
