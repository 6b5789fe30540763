/*
 * Finds the program's exported functions at run time and keeps its API object in the library's own
 * Framework(), where VqAPI() reads it until DisconnectFromHost clears it. ModuleFailed combines
 * the standard error, the log and the failure export.
 */
#include "framework/modules/module_connection.h"

#include <cstdio>
#include <string>

#include "framework/api/framework_context.h"
#include "framework/api/vq_host_export.h"
#include "platform/win32/program_exports.h"

namespace framework {

bool ConnectToHost() {
  using HostApi = IVqAPI* (*)();
  auto host_api = reinterpret_cast<HostApi>(platform::FindProgramExport(kVqHostApiExport));
  // A missing export stores null, so a failed connection also clears an earlier pointer.
  Framework().VqAPI = host_api != nullptr ? host_api() : nullptr;
  return Framework().VqAPI != nullptr;
}

void DisconnectFromHost() { Framework().VqAPI = nullptr; }

void ReportFailureToHost() {
  using HostFailure = void (*)();
  if (auto report =
          reinterpret_cast<HostFailure>(platform::FindProgramExport(kVqHostFailureExport))) {
    report();
  }
}

void ModuleLog(std::string_view module, std::string_view text) {
  if (IVqAPI* api = VqAPI()) {
    api->Log(Bstr(std::string(module) + ": " + std::string(text)).get(), 0);
  }
}

void ModuleFailed(std::string_view module, std::string_view text) {
  // The explicit lengths are needed because a string_view need not end in a null.
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(module.size()), module.data(),
               static_cast<int>(text.size()), text.data());
  ModuleLog(module, text);
  ReportFailureToHost();
}

}  // namespace framework
