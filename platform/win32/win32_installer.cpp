#include "platform/win32/win32_installer.h"

#include <windows.h>

namespace platform {

int Win32Installer::QueryProductState(const std::string& product_code) {
  using MsiQueryProductState = INT(WINAPI*)(LPCSTR);
  auto query = msi_.Get<MsiQueryProductState>("MsiQueryProductStateA");
  if (query == nullptr) return kInstallStateUnknown;
  return query(product_code.c_str());
}

std::optional<std::string> Win32Installer::ProductInfo(const std::string& product_code,
                                                       const std::string& property) {
  using MsiGetProductInfo = UINT(WINAPI*)(LPCSTR, LPCSTR, LPSTR, LPDWORD);
  auto get_info = msi_.Get<MsiGetProductInfo>("MsiGetProductInfoA");
  if (get_info == nullptr) return std::nullopt;
  std::string value(MAX_PATH, '\0');
  DWORD size = static_cast<DWORD>(value.size());
  UINT result = get_info(product_code.c_str(), property.c_str(), value.data(), &size);
  if (result == ERROR_MORE_DATA) {
    value.assign(++size, '\0');
    result = get_info(product_code.c_str(), property.c_str(), value.data(), &size);
  }
  if (result != ERROR_SUCCESS) return std::nullopt;
  value.resize(size);
  return value;
}

}  // namespace platform
