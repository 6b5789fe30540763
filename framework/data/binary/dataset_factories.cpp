#include "framework/data/binary/dataset_factories.h"

#include "framework/data/binary/adapter_object.h"
#include "framework/data/binary/dataset_object.h"

namespace framework::data::binary {
namespace {

struct DatasetInterface {
  const GUID& iid;
  const char* name;
  TVqInterfaceFactory factory;
};

const DatasetInterface kDatasetInterfaces[] = {
    {IID_IJkVirtualDataSetAdapter, "IJkVirtualDataSetAdapter",
     &CreateVqObject<TJkXMLAdapterObject>},
    {IID_IJkXMLMetadata, "IJkXMLMetadata", &CreateVqObject<TJkXMLAdapterObject>},
    {IID_IJkXMLProcessor, "IJkXMLProcessor", &CreateVqObject<TJkXMLAdapterObject>},
    {IID_IVqVirtualDataset, "IVqVirtualDataset", &CreateVqObject<TVqVirtualDatasetObject>},
};

}  // namespace

void RegisterDatasetInterfaces(IVqAPI& api) {
  for (const DatasetInterface& entry : kDatasetInterfaces) {
    CheckResult(api.RegisterInterface(entry.iid, NoGUID, Bstr(entry.name).get(), 0, 0));
    api.RegisterFactory(entry.factory, entry.iid, 0, 0);
  }
}

}  // namespace framework::data::binary
