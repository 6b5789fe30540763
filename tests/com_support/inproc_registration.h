/*
 * Writes and removes the registry entries through which COM finds an in-process server: the ProgID
 * leads to the class id, and the class id to the library's path and threading model. ModuleOf and
 * ModulePath supply that path from the address of a function inside the library.
 */
#pragma once

#include <windows.h>

#include <string>

namespace qex::test_com {

// The library that holds `address` (a function of it).
inline HMODULE ModuleOf(const void* address) {
  HMODULE module = nullptr;
  // The flags make the second argument an address instead of a name and take no reference, so the
  // handle must not be freed.
  GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      static_cast<LPCWSTR>(address), &module);
  return module;
}

inline std::wstring ModulePath(HMODULE module) {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(module, path, MAX_PATH);
  return path;
}

// A null `name` writes the key's default value. The byte count includes the terminator:
// "Apartment" takes (9 + 1) * 2 = 20 bytes.
inline bool WriteClassesKey(const std::wstring& key, const wchar_t* name,
                            const std::wstring& value) {
  HKEY handle = nullptr;
  if (RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle,
                      nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const LONG written =
      RegSetValueExW(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                     static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(handle);
  return written == ERROR_SUCCESS;
}

// Registers `module` under HKEY_CLASSES_ROOT as the in-process server (apartment threaded) of
// the class `class_text` ("{...}"), found by the ProgID `prog_id`.
inline HRESULT RegisterInprocServer(HMODULE module, const wchar_t* class_text,
                                    const wchar_t* prog_id) {
  const std::wstring class_key = std::wstring(L"CLSID\\") + class_text;
  // The first failure stops the chain; keys written before it stay.
  const bool written =
      WriteClassesKey(std::wstring(prog_id) + L"\\CLSID", nullptr, class_text) &&
      WriteClassesKey(class_key, nullptr, prog_id) &&
      WriteClassesKey(class_key + L"\\InprocServer32", nullptr, ModulePath(module)) &&
      WriteClassesKey(class_key + L"\\InprocServer32", L"ThreadingModel", L"Apartment");
  return written ? S_OK : E_FAIL;
}

// Deletes both keys with everything below them; keys that are already gone still give S_OK.
inline HRESULT UnregisterInprocServer(const wchar_t* class_text, const wchar_t* prog_id) {
  RegDeleteTreeW(HKEY_CLASSES_ROOT, prog_id);
  RegDeleteTreeW(HKEY_CLASSES_ROOT, (std::wstring(L"CLSID\\") + class_text).c_str());
  return S_OK;
}

}  // namespace qex::test_com
