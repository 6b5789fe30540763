#pragma once

#include "platform/services.h"

namespace platform {

class Win32Services : public Services {
 public:
  std::optional<uint32_t> CurrentState(const std::string& machine,
                                       const std::string& service) override;
};

}  // namespace platform
