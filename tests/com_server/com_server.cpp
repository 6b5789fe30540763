// The registration entries of a COM library, reduced to what the tests check from outside: a key
// HKEY_CURRENT_USER\Software\QexTestComServer written on registration and removed again.
#include <windows.h>

namespace {

constexpr char kKey[] = "Software\\QexTestComServer";

}  // namespace

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllRegisterServer() {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    return E_FAIL;
  }
  const char value[] = "registered";
  const LONG written =
      RegSetValueExA(key, "State", 0, REG_SZ, reinterpret_cast<const BYTE*>(value), sizeof(value));
  RegCloseKey(key);
  return written == ERROR_SUCCESS ? S_OK : E_FAIL;
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllUnregisterServer() {
  const LONG deleted = RegDeleteKeyA(HKEY_CURRENT_USER, kKey);
  return deleted == ERROR_SUCCESS || deleted == ERROR_FILE_NOT_FOUND ? S_OK : E_FAIL;
}
