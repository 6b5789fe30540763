#include <windows.h>

#include "platform/win32/win32_platform.h"
#include "setup/engine/registry_view.h"
#include "setup/engine/run_context.h"

// The setup program: one run context over the real platform.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  platform::Win32Platform win32;
  qex::RunContext ctx(win32.Seams());
  qex::UseDefaultRegistryView(ctx);
  return 0;
}
