// The entries of an in-process test server (inproc_server.h).
#include <windows.h>

#include "tests/com_support/inproc_registration.h"
#include "tests/com_support/inproc_server.h"
#include "tests/com_support/static_class_factory.h"

using qex::test_com::TheServerClass;

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE
    DllGetClassObject(REFCLSID class_id, REFIID iid, void** object) {
  // Built at the first call and shared by all later ones; its reference counts are constant, so no
  // release destroys it.
  static qex::test_com::StaticClassFactory factory(TheServerClass().make);
  if (class_id != TheServerClass().id) return CLASS_E_CLASSNOTAVAILABLE;
  return factory.QueryInterface(iid, object);
}

// The library always asks to stay loaded, since nothing here counts its living objects.
extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllCanUnloadNow() { return S_FALSE; }

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllRegisterServer() {
  // The function's own address identifies this library, so its path is registered and not that of
  // the program that loaded it.
  return qex::test_com::RegisterInprocServer(
      qex::test_com::ModuleOf(reinterpret_cast<const void*>(&DllRegisterServer)),
      TheServerClass().id_text, TheServerClass().prog_id);
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllUnregisterServer() {
  return qex::test_com::UnregisterInprocServer(TheServerClass().id_text, TheServerClass().prog_id);
}
