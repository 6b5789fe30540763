#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/services.h"

namespace qex {

// How often and how long the engine waits for a service that is starting or stopping.
inline constexpr uint32_t kServicePollMilliseconds = 1000;
inline constexpr uint32_t kServiceWaitLimitMilliseconds = 120000;

// The dependencies field as the service manager takes it: "$NULL$" and "~" separate the items;
// an item with "+" (which it loses) is a load-order group. The services come first, then the
// groups with a leading "+", each ended by a NUL and the list by a second NUL; empty for none.
std::string BuildDependencyList(std::string_view text);

struct ServiceWaitEnd {
  // 0 when the service reached the state; else the system error code to show.
  uint32_t code = 0;
  // A cancel was asked for meanwhile.
  bool cancelled = false;
};

// Polls the service every second while it is in the `pending` state (start or stop pending),
// for at most kServiceWaitLimitMilliseconds on the clock: the service's time-out code when it is
// still pending then. A service that ends in another state than `wanted` gives its exit code,
// or "not active" (start) / "cannot accept control" (stop) when it has none. The wait ends as
// cancelled once `cancel_requested` answers true.
ServiceWaitEnd WaitWhileServicePending(platform::Services& services, platform::Clock& clock,
                                       const std::function<bool()>& cancel_requested,
                                       const std::string& name, uint32_t pending, uint32_t wanted);

// The current state of a service (SERVICE_STOPPED 1 ... SERVICE_PAUSED 7) on a machine (empty:
// this one); -1 on failure.
int GetServiceState(platform::Services& services, const std::string& machine,
                    const std::string& service);

}  // namespace qex
