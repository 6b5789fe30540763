#include "framework/data/binary/dataset_factories.h"

#include "framework/data/binary/adapter_object.h"
#include "framework/data/binary/dataset_object.h"

namespace framework::data::binary {
namespace {

template <class Object>
HRESULT VQ_STDCALL CreateDatasetObject(IUnknown** obj) {
  if (obj == nullptr) return E_POINTER;
  *obj = nullptr;
  return SafeCall([&] {
    ComPtr<Object> made = MakeVqObject<Object>();
    *obj = made->Identity();
    (*obj)->AddRef();
  });
}

struct DatasetInterface {
  const GUID& iid;
  const char* name;
  TVqInterfaceFactory factory;
};

const DatasetInterface kDatasetInterfaces[] = {
    {IID_IJkVirtualDataSetAdapter, "IJkVirtualDataSetAdapter",
     &CreateDatasetObject<TJkXMLAdapterObject>},
    {IID_IJkXMLMetadata, "IJkXMLMetadata", &CreateDatasetObject<TJkXMLAdapterObject>},
    {IID_IJkXMLProcessor, "IJkXMLProcessor", &CreateDatasetObject<TJkXMLAdapterObject>},
    {IID_IVqVirtualDataset, "IVqVirtualDataset", &CreateDatasetObject<TVqVirtualDatasetObject>},
};

}  // namespace

void RegisterDatasetInterfaces(IVqAPI& api) {
  for (const DatasetInterface& entry : kDatasetInterfaces) {
    CheckResult(api.RegisterInterface(entry.iid, NoGUID, Bstr(entry.name).get(), 0, 0));
    api.RegisterFactory(entry.factory, entry.iid, 0, 0);
  }
}

}  // namespace framework::data::binary
