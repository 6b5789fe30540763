/*
 * Registers each interface and then its factory under the same IID, in the order of the span.
 */
#include "framework/api/program_interfaces.h"

#include "framework/api/com_support.h"

namespace framework {

void RegisterProgramInterfaces(IVqAPI& api, std::span<const ProgramInterface> interfaces) {
  for (const ProgramInterface& entry : interfaces) {
    // The temporary Bstr lives until the call returns.
    CheckResult(api.RegisterInterface(entry.iid, NoGUID, Bstr(entry.name).get(), 0, 0));
    api.RegisterFactory(entry.factory, entry.iid, 0, 0);
  }
}

}  // namespace framework
