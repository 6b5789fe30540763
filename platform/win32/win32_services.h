/*
 * Declares the Windows form of the Services interface. It has no data members, so calls do not
 * depend on one another.
 */
#pragma once

#include "platform/services.h"

namespace platform {

class Win32Services : public Services {
 public:
  // An empty `machine` means this computer, and no value means that the state could not be read.
  std::optional<uint32_t> CurrentState(const std::string& machine,
                                       const std::string& service) override;
  uint32_t Probe(const std::string& name) override;
  uint32_t Create(const ServiceDefinition& service) override;
  uint32_t Start(const std::string& name, const std::string& argument) override;
  uint32_t Stop(const std::string& name) override;
  uint32_t Query(const std::string& name, ServiceStatus& status) override;
  uint32_t Remove(const std::string& name) override;
};

}  // namespace platform
