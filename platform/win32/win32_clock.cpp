/*
 * Answers time queries and pauses through direct Windows calls.
 */
#include "platform/win32/win32_clock.h"

#include <windows.h>

namespace platform {

LocalTime Win32Clock::LocalNow() {
  SYSTEMTIME st;
  GetLocalTime(&st);
  return LocalTime{st.wYear,   st.wMonth,  st.wDay,         st.wHour,
                   st.wMinute, st.wSecond, st.wMilliseconds};
}

uint64_t Win32Clock::UtcToLocalFileTime(uint64_t utc) {
  const FILETIME in{static_cast<DWORD>(utc), static_cast<DWORD>(utc >> 32)};
  FILETIME out;
  // A time that cannot be converted is returned unchanged, still in UTC.
  if (!FileTimeToLocalFileTime(&in, &out)) return utc;
  return (static_cast<uint64_t>(out.dwHighDateTime) << 32) | out.dwLowDateTime;
}
uint32_t Win32Clock::TickCount() { return GetTickCount(); }

// The leading :: selects the system function; without it the method would call itself.
void Win32Clock::Sleep(uint32_t milliseconds) { ::Sleep(milliseconds); }

}  // namespace platform
