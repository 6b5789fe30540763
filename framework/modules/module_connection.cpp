#include "framework/modules/module_connection.h"

#include "framework/api/framework_context.h"
#include "framework/api/vq_host_export.h"
#include "platform/win32/program_exports.h"

namespace framework {

bool ConnectToHost() {
  using HostApi = IVqAPI* (*)();
  auto host_api = reinterpret_cast<HostApi>(platform::FindProgramExport(kVqHostApiExport));
  Framework().VqAPI = host_api != nullptr ? host_api() : nullptr;
  return Framework().VqAPI != nullptr;
}

void DisconnectFromHost() { Framework().VqAPI = nullptr; }

}  // namespace framework
