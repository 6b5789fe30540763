#pragma once

#include "framework/api/vq_api_intf.h"

namespace framework::grid::binary {

// Files the grid with the API object: IVqGrid, the program's grid unit (a singleton named after
// its interface, belonging to the program: NoGUID), and starts the unit at once, so that the
// grid menus' captions are offered for translation from the program's start until the API
// object goes. The factory is the program's own code: it stays as long as the API object.
void RegisterGridInterfaces(IVqAPI& api);

}  // namespace framework::grid::binary
