#include <windows.h>

#include <exception>
#include <string>

#include "platform/win32/command_line.h"
#include "platform/win32/library_search.h"
#include "platform/win32/win32_platform.h"
#include "setup/context/message_table.h"
#include "setup/context/run_context.h"
#include "setup/dialogs/host/win32/win32_dialog_display.h"
#include "setup/dialogs/runtime/dialog_runtime.h"
#include "setup/integration/iis/iis_helpers.h"
#include "setup/media/win32/win32_retry_forms.h"
#include "setup/qexstub/product_hosts.h"
#include "setup/qexstub/win32/win32_startup_ui.h"
#include "setup/startup/command_line.h"
#include "setup/startup/stub_main.h"
#include "setup/system/registry_view.h"

namespace {

// The start-up's parts could not even be made (the run context, the dialog runtime...): said in
// a box unless the run is silent, since no debug log is open yet.
void ReportFailedStart(const char* what) {
  if (qex::ParseCommandLineSwitches(platform::CommandLineArguments()).Silent) return;
  const qex::MessageTable messages;
  const std::string text = messages.Text(qex::Msg::kRuntimeErrorInInstall) + what;
  MessageBoxA(nullptr, text.c_str(), messages.Text(qex::Msg::kKestrovaWizard).c_str(),
              MB_OK | MB_ICONERROR);
}

}  // namespace

// The setup program: one run context over the real platform. Libraries come from the system
// folder, never from the program's; run-time error boxes of the system are off. The start-up
// reports its own failures; one while its parts are made ends the run with 11 and a box.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  platform::RestrictLibrarySearch();
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  try {
    platform::Win32Platform win32;
    qex::RunContext ctx(win32.Seams());
    const qex::IisHelpersAtExit iis_helpers(ctx);
    qex::UseDefaultRegistryView(ctx);
    ctx.seams.file_system->SetFileApisToAnsi();
    const platform::OsVersion version = ctx.seams.system_info->Version();
    qex::Win32StartupUi ui(version.major > 5 || (version.major == 5 && version.minor > 0));
    qex::Win32DialogDisplay display;
    qex::DialogRuntime dialogs(ctx, display);
    qex::Win32RetryForms media_forms(ctx);
    qex::ProductStubHost host(ctx, ui, dialogs, &media_forms);
    return qex::StubMain(ctx, ui, host);
  } catch (const std::exception& error) {
    ReportFailedStart(error.what());
  } catch (...) {
    ReportFailedStart("unknown error");
  }
  return qex::kExitRuntimeError;
}
