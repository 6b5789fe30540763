/*
 * Ties each dataset IID to a name and a creation function in one table, then files that table with
 * the API object. The function in a row must make an object that answers the IID of that row.
 */
#include "framework/data/binary/dataset_factories.h"

#include "framework/api/program_interfaces.h"
#include "framework/data/binary/adapter_object.h"
#include "framework/data/binary/dataset_object.h"

namespace framework::data::binary {
namespace {

const ProgramInterface kDatasetInterfaces[] = {
    {IID_IJkVirtualDataSetAdapter, "IJkVirtualDataSetAdapter",
     &CreateVqObject<TJkXMLAdapterObject>},
    {IID_IJkXMLMetadata, "IJkXMLMetadata", &CreateVqObject<TJkXMLAdapterObject>},
    {IID_IJkXMLProcessor, "IJkXMLProcessor", &CreateVqObject<TJkXMLAdapterObject>},
    {IID_IVqVirtualDataset, "IVqVirtualDataset", &CreateVqObject<TVqVirtualDatasetObject>},
};

}  // namespace

void RegisterDatasetInterfaces(IVqAPI& api) { RegisterProgramInterfaces(api, kDatasetInterfaces); }

}  // namespace framework::data::binary
