/* A library that someone leaves beside a program under the name of a system library. When a
   process loads it, it leaves the file "<its own path>.loaded" beside itself, so a test sees that
   the program took it. It needs no run-time library: it could stand for the C library itself. */
#include <windows.h>

BOOL WINAPI PlantedLibraryMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  (void)reserved;
  if (reason == DLL_PROCESS_ATTACH) {
    WCHAR path[MAX_PATH + 8];
    const DWORD length = GetModuleFileNameW(instance, path, MAX_PATH);
    if (length > 0 && length < MAX_PATH) {
      lstrcpyW(path + length, L".loaded");
      HANDLE marker = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
      if (marker != INVALID_HANDLE_VALUE) CloseHandle(marker);
    }
  }
  return TRUE;
}
