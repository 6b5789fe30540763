#pragma once

#include <windows.h>

namespace qex::test_com {

// The one class of an in-process test server. Each server defines TheServerClass();
// inproc_server_entries.cpp, compiled into the server, makes its entries from it:
// DllGetClassObject, DllCanUnloadNow, and DllRegisterServer and DllUnregisterServer, which
// write and remove the class and its ProgID under HKEY_CLASSES_ROOT.
struct ServerClass {
  CLSID id;
  // The class id as registry text, "{...}".
  const wchar_t* id_text;
  const wchar_t* prog_id;
  // Makes an object and answers its QueryInterface.
  HRESULT (*make)(REFIID iid, void** object);
};

const ServerClass& TheServerClass();

}  // namespace qex::test_com
