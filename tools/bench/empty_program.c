/* The benchmark's baseline: a Windows GUI program that does nothing, so its run time is the
   cost of starting and ending a process under the same Wine. */
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show) {
  return 0;
}
