/*
 * Controls Windows services through the service control manager. Each call opens the manager and
 * the service anew, with the rights its own task needs on the service, and closes both before it
 * returns, so no state is kept between calls. Most calls share one helper that turns a failure at
 * any step into the Windows error code and success into 0. The plain state query stands apart: it
 * can ask another machine and reports failure as no value.
 */
#include "platform/win32/win32_services.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <type_traits>

namespace platform {
namespace {

// unique_ptr does not call this for a null handle, so a failed open needs no special case.
struct ServiceHandleCloser {
  void operator()(SC_HANDLE handle) const { CloseServiceHandle(handle); }
};
using ServiceHandle = std::unique_ptr<std::remove_pointer_t<SC_HANDLE>, ServiceHandleCloser>;

// CreateServiceA takes null as "not given": no group, the LocalSystem account, no password.
const char* OrNull(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

// Opens the service manager and the service with `access`, then runs `call` on the service.
uint32_t WithService(const std::string& name, DWORD access,
                     const std::function<bool(SC_HANDLE)>& call) {
  // Full access to the manager is asked for even when the service is only queried, so a caller
  // without administrator rights fails here.
  ServiceHandle manager(OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
  if (!manager) return GetLastError();
  ServiceHandle service(OpenServiceA(manager.get(), name.c_str(), access));
  if (!service) return GetLastError();
  // The error code is read before the handles close on return, as closing them could replace it.
  // `call` must therefore return false straight after the API call that failed.
  if (!call(service.get())) return GetLastError();
  return 0;
}

}  // namespace

std::optional<uint32_t> Win32Services::CurrentState(const std::string& machine,
                                                    const std::string& service) {
  // Asks only for the right to connect and to read the status, so it also works without
  // administrator rights on many services. An empty machine name means this computer.
  ServiceHandle manager(
      OpenSCManagerA(machine.empty() ? nullptr : machine.c_str(), nullptr, SC_MANAGER_CONNECT));
  if (!manager) return std::nullopt;
  ServiceHandle handle(OpenServiceA(manager.get(), service.c_str(), SERVICE_QUERY_STATUS));
  if (!handle) return std::nullopt;
  SERVICE_STATUS status{};
  if (!QueryServiceStatus(handle.get(), &status)) return std::nullopt;
  return status.dwCurrentState;
}

uint32_t Win32Services::Probe(const std::string& name) {
  // Nothing is done with the service: 0 says that it exists and that the caller may open it with
  // full access.
  return WithService(name, SERVICE_ALL_ACCESS, [](SC_HANDLE) { return true; });
}

uint32_t Win32Services::Create(const ServiceDefinition& service) {
  ServiceHandle manager(OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
  if (!manager) return GetLastError();
  // The dependencies are a list of names that each end in a zero, with one more zero after the
  // last, so the string holds zeros inside.
  ServiceHandle created(CreateServiceA(
      manager.get(), service.name.c_str(), service.display_name.c_str(), SERVICE_ALL_ACCESS,
      service.service_type, service.start_type, service.error_control, service.binary_path.c_str(),
      OrNull(service.load_order_group), nullptr,
      service.dependencies.empty() ? nullptr : service.dependencies.c_str(),
      OrNull(service.account), OrNull(service.password)));
  return created ? 0 : GetLastError();
}

uint32_t Win32Services::Start(const std::string& name, const std::string& argument) {
  return WithService(name, SERVICE_START, [&](SC_HANDLE service) {
    // An empty argument starts the service with no arguments, not with one empty string.
    const char* arguments[] = {argument.c_str()};
    return StartServiceA(service, argument.empty() ? 0 : 1,
                         argument.empty() ? nullptr : arguments) != FALSE;
  });
}

uint32_t Win32Services::Stop(const std::string& name) {
  return WithService(name, SERVICE_STOP, [](SC_HANDLE service) {
    SERVICE_STATUS status{};
    // Success means the service took the request; it may still be stopping, which Query shows.
    return ControlService(service, SERVICE_CONTROL_STOP, &status) != FALSE;
  });
}

uint32_t Win32Services::Query(const std::string& name, ServiceStatus& status) {
  return WithService(name, SERVICE_QUERY_STATUS, [&](SC_HANDLE service) {
    SERVICE_STATUS current{};
    if (!QueryServiceStatus(service, &current)) return false;
    status.state = current.dwCurrentState;
    status.exit_code = current.dwWin32ExitCode;
    return true;
  });
}

uint32_t Win32Services::Remove(const std::string& name) {
  // Windows only marks the service here. It disappears once it has stopped and its open handles
  // are closed.
  return WithService(name, DELETE,
                     [](SC_HANDLE service) { return DeleteService(service) != FALSE; });
}

}  // namespace platform
