#pragma once

#include "framework/api/vq_api_intf.h"

namespace framework::addon::binary {

// Files the add-on's units with the API object: IVqAppSettings, IVqVolumeInfo,
// IVqAddonConstants, IVqConstraintMessages and IVqUstawienia, each made new on every request
// (none is a singleton), named after themselves and belonging to the program (NoGUID). The
// objects reach the machine through the framework's services (ScopedFrameworkServices).
void RegisterAddonInterfaces(IVqAPI& api);

}  // namespace framework::addon::binary
