#include "framework/grid/binary/grid_factories.h"

#include "framework/grid/binary/grid_object.h"

namespace framework::grid::binary {

void RegisterGridInterfaces(IVqAPI& api) {
  CheckResult(api.RegisterInterface(IID_IVqGrid, NoGUID, Bstr("IVqGrid").get(), 0, 0));
  api.RegisterFactory(&CreateVqObject<TVqGridObject>, IID_IVqGrid, 1, 0);
  // The API object keeps the singleton it makes here.
  ComPtr<IUnknown> unit;
  CheckResult(api.GetInterface(IID_IVqGrid, unit.Put()));
}

}  // namespace framework::grid::binary
