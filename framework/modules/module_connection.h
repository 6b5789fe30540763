#pragma once

#include <exception>
#include <string_view>
#include <utility>

#include "framework/api/com_support.h"
#include "framework/api/framework_context.h"
#include "framework/api/vq_api_intf.h"

namespace framework {

// Ties a module library to the API object of the program that loaded it: the library's own
// VqAPI then reaches the program's object. Called first in "Initialize"; DisconnectFromHost
// last in "Finalize". False when the program exports no API object.
bool ConnectToHost();
void DisconnectFromHost();

// Writes "<module>: <text>" into the program's API log.
void ModuleLog(std::string_view module, std::string_view text);

// Tells the program that the library's work failed (its exit code says so); nothing when the
// program takes no such report.
void ReportFailureToHost();

// The library's work failed: "<module>: <text>" on the program's standard error, where a person
// or a setup that runs the program reads it, and in its API log; then reported to the program.
void ModuleFailed(std::string_view module, std::string_view text);

// Runs the library's work from its "Initialize": connected to the program first, a failure
// written into the API log by ModuleLog and reported to the program. False when there is no
// program or the work failed.
template <class Work>
bool RunInProgram(std::string_view module, Work&& work) {
  if (!ConnectToHost()) return false;
  try {
    std::forward<Work>(work)();
    return true;
  } catch (const std::exception& error) {
    ModuleLog(module, error.what());
    ReportFailureToHost();
    return false;
  }
}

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
