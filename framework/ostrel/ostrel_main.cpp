// The accounting add-on's console program.

#include <windows.h>

#include <cstdio>
#include <string>

#include "framework/addon/binary/addon_factories.h"
#include "framework/addon/fixed_texts.h"
#include "framework/api/framework_context.h"
#include "framework/api/program_arguments.h"
#include "framework/api/startup_switches.h"
#include "framework/api/vq_api.h"
#include "framework/catalogue/register_all.h"
#include "framework/data/binary/dataset_factories.h"
#include "framework/grid/binary/grid_factories.h"
#include "platform/win32/command_line.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_locale.h"
#include "platform/win32/win32_message_boxes.h"
#include "platform/win32/win32_module_loader.h"
#include "platform/win32/win32_shell_folders.h"
#include "platform/win32/win32_ui.h"
#include "platform/win32/win32_wide_files.h"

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

// Exit codes (README.md): a setup that runs the program tells success from failure by them.
enum ExitCode : int {
  kDone = 0,
  kCatalogueFailed = 1,
  kModuleNotLoaded = 2,  // not found, no "Initialize", or its load failed
  kModuleFailed = 3,     // loaded, and reported that its work failed
};

// ostrel [module.zpk ...] [argument ...]: registers the module catalogue and the program's own
// interfaces, then loads each module library named (an argument naming a ".zpk" file), which
// does its work when it is loaded; the other arguments are the modules' (the grid module's
// file). The first module that does not load or fails ends the program.
int main() {
  platform::Win32MessageBoxes message_boxes;
  platform::Win32Clock clock;
  platform::Win32FileSystem file_system;
  platform::Win32ModuleLoader module_loader;
  platform::Win32Ui ui;
  const framework::StartupSwitches switches =
      framework::DetermineStartupSwitches(ProgramPath(), file_system);
  // What the framework's objects take from the machine: the user's formats, the shell's
  // folders, files and volumes, and the add-on's work buffer, which lives from the program's
  // start to its end.
  platform::Win32Locale locale;
  platform::Win32ShellFolders shell_folders;
  platform::Win32WideFiles wide_files;
  framework::addon::WorkBuffer work_buffer;
  const framework::ScopedFrameworkServices services(
      framework::FrameworkServices{&locale, &shell_folders, &wide_files, work_buffer.bytes()});
  // The API object lives in VqAPI from the start to the end of the program; the module
  // catalogue tells it every package and interface before any library is loaded.
  framework::ScopedVqAPI api(framework::VqApiSettings{
      &message_boxes, &clock, switches.IsDevHost, switches.ShowWarnings, &module_loader, &ui,
      &framework::catalogue::RegisterCatalogue, &locale});
  const HRESULT result = api.api().RegisterAll();
  if (FAILED(result)) {
    std::fprintf(stderr, "ostrel: registering the module catalogue failed (0x%08lX)\n",
                 static_cast<unsigned long>(result));
    return kCatalogueFailed;
  }
  framework::data::binary::RegisterDatasetInterfaces(api.api());
  framework::grid::binary::RegisterGridInterfaces(api.api());
  framework::addon::binary::RegisterAddonInterfaces(api.api());
  for (const std::string& module :
       framework::SplitProgramArguments(platform::CommandLineArguments()).modules) {
    GUID loaded = framework::NoGUID;
    const framework::Bstr file_name(module);
    const int failures_before = framework::Framework().ModuleFailures;
    if (FAILED(api.api().LoadPackage(framework::NoGUID, file_name.get(), &loaded)) ||
        framework::SameGUID(loaded, framework::NoGUID)) {
      std::fprintf(stderr, "ostrel: the module library %s did not load\n", module.c_str());
      return kModuleNotLoaded;
    }
    if (framework::Framework().ModuleFailures != failures_before) {
      std::fprintf(stderr, "ostrel: the module library %s reported a failure\n", module.c_str());
      return kModuleFailed;
    }
  }
  return kDone;
}
