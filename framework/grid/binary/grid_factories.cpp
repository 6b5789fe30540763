#include "framework/grid/binary/grid_factories.h"

#include "framework/grid/binary/grid_object.h"

namespace framework::grid::binary {
namespace {

HRESULT VQ_STDCALL CreateGrid(IUnknown** obj) {
  if (obj == nullptr) return E_POINTER;
  *obj = nullptr;
  return SafeCall([&] {
    ComPtr<TVqGridObject> made = MakeVqObject<TVqGridObject>();
    *obj = made->Identity();
    (*obj)->AddRef();
  });
}

}  // namespace

void RegisterGridInterfaces(IVqAPI& api) {
  CheckResult(api.RegisterInterface(IID_IVqGrid, NoGUID, Bstr("IVqGrid").get(), 0, 0));
  api.RegisterFactory(&CreateGrid, IID_IVqGrid, 1, 0);
  // The API object keeps the singleton it makes here.
  ComPtr<IUnknown> unit;
  CheckResult(api.GetInterface(IID_IVqGrid, unit.Put()));
}

}  // namespace framework::grid::binary
