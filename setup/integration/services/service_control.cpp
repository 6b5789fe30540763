/*
 * Turns a dependencies field into the service manager's list format, waits for a service to leave
 * a pending state, and reads a service's state as a plain number. The wait works only through the
 * service and clock interfaces and the cancel callback passed in, so it keeps no state between
 * calls.
 */
#include "setup/integration/services/service_control.h"

#include <string>
#include <vector>

#include "setup/text/text.h"

namespace qex {
namespace {

constexpr uint32_t kErrorServiceCannotAcceptControl = 1061;

}  // namespace

std::string BuildDependencyList(std::string_view text) {
  std::string items = ReplaceAllAsciiFold(text, "$NULL$", "~");
  std::vector<std::string> services;
  std::vector<std::string> groups;
  size_t start = 0;
  // The "<=" lets an empty rest pass through once; start then becomes size + 1 and ends the loop.
  // "Lanman$NULL$Net+Group" becomes "Lanman~Net+Group" and gives the service "Lanman" and the
  // group "+NetGroup".
  while (start <= items.size()) {
    size_t end = items.find('~', start);
    if (end == std::string::npos) end = items.size();
    std::string item = items.substr(start, end - start);
    start = end + 1;
    if (item.find('+') != std::string::npos) {
      std::erase(item, '+');
      if (!item.empty()) groups.push_back("+" + item);
    } else if (!item.empty()) {
      services.push_back(item);
    }
  }
  std::string list;
  for (const std::vector<std::string>* part : {&services, &groups}) {
    // Adds the NUL as a character; a "\0" literal would count as empty text and add nothing.
    for (const std::string& item : *part) list += item + '\0';
  }
  if (!list.empty()) list += '\0';
  return list;
}

ServiceWaitEnd WaitWhileServicePending(platform::Services& services, platform::Clock& clock,
                                       const std::function<bool()>& cancel_requested,
                                       const std::string& name, uint32_t pending, uint32_t wanted) {
  const uint32_t start = clock.TickCount();
  for (;;) {
    platform::ServiceStatus status;
    // The state is read before cancel and time-out are looked at, so a service that got there
    // during the last sleep still counts as a success.
    if (const uint32_t error = services.Query(name, status); error != 0) return {error, false};
    if (status.state == wanted) return {};
    if (status.state != pending) {
      if (status.exit_code != 0) return {status.exit_code, false};
      return {wanted == platform::kServiceRunning ? platform::kErrorServiceNotActive
                                                  : kErrorServiceCannotAcceptControl,
              false};
    }
    if (cancel_requested()) return {0, true};
    // Unsigned subtraction gives the right elapsed time even when the tick counter wraps past zero
    // during the wait.
    if (clock.TickCount() - start >= kServiceWaitLimitMilliseconds) {
      return {platform::kErrorServiceRequestTimeout, false};
    }
    clock.Sleep(kServicePollMilliseconds);
  }
}

int GetServiceState(platform::Services& services, const std::string& machine,
                    const std::string& service) {
  auto state = services.CurrentState(machine, service);
  return state ? static_cast<int>(*state) : -1;
}

}  // namespace qex
