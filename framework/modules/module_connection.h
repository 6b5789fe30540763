#pragma once

#include "framework/api/com_support.h"
#include "framework/api/framework_context.h"
#include "framework/api/vq_api_intf.h"

namespace framework {

// Ties a module library to the API object of the program that loaded it: the library's own
// VqAPI then reaches the program's object. Called first in "Initialize"; DisconnectFromHost
// last in "Finalize". False when the program exports no API object.
bool ConnectToHost();
void DisconnectFromHost();

// The program's object for `iid`, as `Interface`; throws VqError when the program gives none.
template <class Interface>
ComPtr<Interface> GetFromProgram(const GUID& iid) {
  ComPtr<IUnknown> obj;
  CheckResult(VqAPI()->GetInterface(iid, obj.Put()));
  ComPtr<Interface> result = obj.As<Interface>(iid);
  if (!result) throw VqError("No interface " + GuidToText(iid));
  return result;
}

}  // namespace framework
