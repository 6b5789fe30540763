#include "platform/win32/win32_services.h"

#include <windows.h>

#include <memory>
#include <type_traits>

namespace platform {
namespace {

struct ServiceHandleCloser {
  void operator()(SC_HANDLE handle) const { CloseServiceHandle(handle); }
};
using ServiceHandle = std::unique_ptr<std::remove_pointer_t<SC_HANDLE>, ServiceHandleCloser>;

}  // namespace

std::optional<uint32_t> Win32Services::CurrentState(const std::string& machine,
                                                    const std::string& service) {
  ServiceHandle manager(
      OpenSCManagerA(machine.empty() ? nullptr : machine.c_str(), nullptr, SC_MANAGER_CONNECT));
  if (!manager) return std::nullopt;
  ServiceHandle handle(OpenServiceA(manager.get(), service.c_str(), SERVICE_QUERY_STATUS));
  if (!handle) return std::nullopt;
  SERVICE_STATUS status{};
  if (!QueryServiceStatus(handle.get(), &status)) return std::nullopt;
  return status.dwCurrentState;
}

}  // namespace platform
