// The accounting add-on's console program.

#include <windows.h>

#include <cstdio>
#include <string>

#include "framework/api/startup_switches.h"
#include "framework/api/vq_api.h"
#include "framework/catalogue/register_all.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_message_boxes.h"
#include "platform/win32/win32_module_loader.h"
#include "platform/win32/win32_ui.h"

namespace {

// The running program's full path; empty when the system cannot tell.
std::string ProgramPath() {
  std::wstring path(32768, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  if (length == 0 || length >= path.size()) return {};
  path.resize(length);
  return platform::ToUtf8(path);
}

}  // namespace

int main() {
  platform::Win32MessageBoxes message_boxes;
  platform::Win32Clock clock;
  platform::Win32FileSystem file_system;
  platform::Win32ModuleLoader module_loader;
  platform::Win32Ui ui;
  const framework::StartupSwitches switches =
      framework::DetermineStartupSwitches(ProgramPath(), file_system);
  // The API object lives in VqAPI from the start to the end of the program; the module
  // catalogue tells it every package and interface before any library is loaded.
  framework::ScopedVqAPI api(framework::VqApiSettings{&message_boxes, &clock, switches.IsDevHost,
                                                      switches.ShowWarnings, &module_loader, &ui,
                                                      &framework::catalogue::RegisterCatalogue});
  const HRESULT result = api.api().RegisterAll();
  if (FAILED(result)) {
    std::fprintf(stderr, "ostrel: registering the module catalogue failed (0x%08lX)\n",
                 static_cast<unsigned long>(result));
    return 1;
  }
  return 0;
}
