#pragma once

#include <map>
#include <utility>

#include "platform/services.h"

namespace platform {

// Services by machine and name with their states.
class FakeServices : public Services {
 public:
  std::optional<uint32_t> CurrentState(const std::string& machine,
                                       const std::string& service) override {
    auto it = states.find({machine, service});
    if (it == states.end()) return std::nullopt;
    return it->second;
  }

  std::map<std::pair<std::string, std::string>, uint32_t> states;
};

}  // namespace platform
