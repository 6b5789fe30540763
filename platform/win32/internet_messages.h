#pragma once

#include <windows.h>

#include <string>

namespace platform {

// The system's text for an error of WinINet (12001-12192), of URL monikers or of Windows;
// "error <code>" (hexadecimal for a failure HRESULT) when the system has none.
std::string InternetErrorText(DWORD code);

}  // namespace platform
