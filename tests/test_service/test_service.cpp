// A service program of its own process for the install tests: once the service manager starts it,
// it reports that it runs until the manager asks it to stop.
#include <windows.h>

namespace {

struct ServiceState {
  SERVICE_STATUS_HANDLE handle = nullptr;
  HANDLE stop = nullptr;
};

void Report(const ServiceState& state, DWORD current_state) {
  SERVICE_STATUS status{};
  status.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
  status.dwCurrentState = current_state;
  status.dwControlsAccepted = current_state == SERVICE_RUNNING ? SERVICE_ACCEPT_STOP : 0;
  SetServiceStatus(state.handle, &status);
}

DWORD WINAPI Control(DWORD control, DWORD, void*, void* context) {
  const auto& state = *static_cast<ServiceState*>(context);
  if (control == SERVICE_CONTROL_STOP) {
    Report(state, SERVICE_STOP_PENDING);
    SetEvent(state.stop);
  }
  return NO_ERROR;
}

void WINAPI ServiceMain(DWORD count, char** arguments) {
  ServiceState state;
  state.stop = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  state.handle = RegisterServiceCtrlHandlerExA(count > 0 ? arguments[0] : "", Control, &state);
  if (state.handle != nullptr) {
    Report(state, SERVICE_RUNNING);
    WaitForSingleObject(state.stop, INFINITE);
    Report(state, SERVICE_STOPPED);
  }
  CloseHandle(state.stop);
}

}  // namespace

int main() {
  // A service of its own process: the manager ignores the name.
  char name[] = "";
  const SERVICE_TABLE_ENTRYA table[] = {{name, ServiceMain}, {nullptr, nullptr}};
  return StartServiceCtrlDispatcherA(table) ? 0 : 1;
}
