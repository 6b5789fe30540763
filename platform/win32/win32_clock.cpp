#include "platform/win32/win32_clock.h"

#include <windows.h>

namespace platform {

LocalTime Win32Clock::LocalNow() {
  SYSTEMTIME st;
  GetLocalTime(&st);
  return LocalTime{st.wYear,   st.wMonth,  st.wDay,         st.wHour,
                   st.wMinute, st.wSecond, st.wMilliseconds};
}

uint32_t Win32Clock::TickCount() { return GetTickCount(); }

}  // namespace platform
