#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// Windows services, as far as the engine looks at them.
class Services {
 public:
  virtual ~Services() = default;

  // The current state (SERVICE_STOPPED 1 ... SERVICE_PAUSED 7) of a service on a machine (empty:
  // this one); nullopt when the service manager, the service or the query fails.
  virtual std::optional<uint32_t> CurrentState(const std::string& machine,
                                               const std::string& service) = 0;
};

}  // namespace platform
