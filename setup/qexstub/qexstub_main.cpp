#include <windows.h>

#include "platform/win32/library_search.h"
#include "platform/win32/win32_platform.h"
#include "setup/context/run_context.h"
#include "setup/dialogs/host/win32/win32_dialog_display.h"
#include "setup/dialogs/runtime/dialog_runtime.h"
#include "setup/integration/iis/iis_helpers.h"
#include "setup/media/win32/win32_retry_forms.h"
#include "setup/qexstub/product_hosts.h"
#include "setup/qexstub/win32/win32_startup_ui.h"
#include "setup/startup/stub_main.h"
#include "setup/system/registry_view.h"

// The setup program: one run context over the real platform. Libraries come from the system
// folder, never from the program's; run-time error boxes of the system are off; an exception
// that escapes the start-up ends the process without a message.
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
  } catch (...) {
    return qex::kExitRuntimeError;
  }
}
