#pragma once

#include <span>

#include "framework/api/vq_api_intf.h"

namespace framework {

// An interface the program serves itself, outside the module catalogue.
struct ProgramInterface {
  const GUID& iid;
  const char* name;
  TVqInterfaceFactory factory;
};

// Files each interface with the API object: registered under its name for the program (package
// NoGUID, no category) with its factory, which makes a new object on every request.
void RegisterProgramInterfaces(IVqAPI& api, std::span<const ProgramInterface> interfaces);

}  // namespace framework
