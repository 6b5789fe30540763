/*
 * Configures ODBC data sources through SQLConfigDataSource, looked up in odbccp32.dll at the time
 * of the call. When the call fails, the installer's error records are gathered into one text for
 * the caller; a missing export or an empty list gets a fixed text instead.
 */
#include "platform/win32/win32_odbc.h"

#include <windows.h>

namespace platform {
namespace {

// The installer's own codes and texts of the last failure, one per line.
std::string InstallerErrors(LazyLibrary& library) {
  using InstallerErrorFunction =
      short(WINAPI*)(WORD, DWORD*, char*, WORD, WORD*);  // SQLRETURN SQLInstallerError
  auto installer_error = library.Get<InstallerErrorFunction>("SQLInstallerError");
  if (installer_error == nullptr) return {};
  std::string text;
  // The installer numbers its error records from 1 and keeps at most 8.
  for (WORD record = 1; record <= 8; ++record) {
    DWORD code = 0;
    char message[512] = {};
    WORD length = 0;
    // The size passed is 511, so the last byte of the zeroed buffer always stays a terminator.
    const short result = installer_error(record, &code, message, sizeof message - 1, &length);
    // SQL_SUCCESS 0 and SQL_SUCCESS_WITH_INFO 1 carry a record; anything else ends the list.
    if (result != 0 && result != 1) break;
    if (!text.empty()) text += "\r\n";
    text +=
        message[0] != '\0' ? std::string(message) : "ODBC installer error " + std::to_string(code);
  }
  return text;
}

}  // namespace

bool Win32Odbc::ConfigDataSource(uint16_t request, const std::string& driver,
                                 const std::string& attributes, std::string& error_text) {
  using ConfigDataSourceFunction = BOOL(WINAPI*)(HWND, WORD, LPCSTR, LPCSTR);
  auto config = odbccp32_.Get<ConfigDataSourceFunction>("SQLConfigDataSource");
  if (config == nullptr) {
    error_text = "SQLConfigDataSource of odbccp32.dll is not available";
    return false;
  }
  // The attributes are a list of null-separated entries, which c_str passes on whole. No window is
  // given as parent, and error_text stays untouched on success.
  if (config(nullptr, request, driver.c_str(), attributes.c_str())) return true;
  error_text = InstallerErrors(odbccp32_);
  if (error_text.empty()) error_text = "SQLConfigDataSource failed";
  return false;
}

}  // namespace platform
