#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// Service states (SERVICE_STOPPED ...) and the system error codes the engine tells apart.
inline constexpr uint32_t kServiceStopped = 1;
inline constexpr uint32_t kServiceStartPending = 2;
inline constexpr uint32_t kServiceStopPending = 3;
inline constexpr uint32_t kServiceRunning = 4;
inline constexpr uint32_t kErrorServiceRequestTimeout = 1053;
inline constexpr uint32_t kErrorServiceAlreadyRunning = 1056;
inline constexpr uint32_t kErrorServiceDoesNotExist = 1060;
inline constexpr uint32_t kErrorServiceNotActive = 1062;
inline constexpr uint32_t kErrorServiceMarkedForDelete = 1072;
inline constexpr uint32_t kErrorServiceExists = 1073;

// What a new service is made of.
struct ServiceDefinition {
  std::string name;
  std::string display_name;
  // 16 own process or 32 shared process, plus 256 when it interacts with the desktop.
  uint32_t service_type = 16;
  // 2 automatic, 3 on demand, 4 disabled.
  uint32_t start_type = 3;
  // 0 ignore, 1 normal, 2 severe.
  uint32_t error_control = 1;
  std::string binary_path;
  // Each of the following is left out when empty.
  std::string load_order_group;
  // The services and "+"groups it depends on, each ended by a NUL, the list by a second NUL.
  std::string dependencies;
  std::string account;
  std::string password;
};

struct ServiceStatus {
  uint32_t state = 0;
  // The system error code the service stopped with (1066: one of its own); 0 when it ran clean.
  uint32_t exit_code = 0;
};

// Windows services through the service control manager of this machine.
class Services {
 public:
  virtual ~Services() = default;

  // The current state (SERVICE_STOPPED 1 ... SERVICE_PAUSED 7) of a service on a machine (empty:
  // this one); nullopt when the service manager, the service or the query fails.
  virtual std::optional<uint32_t> CurrentState(const std::string& machine,
                                               const std::string& service) = 0;

  // Each of the following gives 0 when it worked, else the system error code; each opens the
  // service manager and the service for its own call.

  // The service manager and the service can be opened.
  virtual uint32_t Probe(const std::string& name) = 0;
  virtual uint32_t Create(const ServiceDefinition& service) = 0;
  // Asks the service manager to start the service, with `argument` as its one argument (none when
  // empty). The start may still be pending afterwards.
  virtual uint32_t Start(const std::string& name, const std::string& argument) = 0;
  // Sends the stop control.
  virtual uint32_t Stop(const std::string& name) = 0;
  virtual uint32_t Query(const std::string& name, ServiceStatus& status) = 0;
  // Deletes the service (at once when it is stopped, else once it stops).
  virtual uint32_t Remove(const std::string& name) = 0;
};

}  // namespace platform
