#pragma once

#include "framework/api/vq_api_intf.h"

namespace framework::data::binary {

// Files the XML dataset with the API object: IJkVirtualDataSetAdapter, IJkXMLMetadata and
// IJkXMLProcessor each make a new adapter (the one object answers all three), IVqVirtualDataset
// a new dataset; none is a singleton. The interfaces are named after themselves and belong to
// the program (NoGUID). The factories are the program's own code: they stay as long as the API
// object.
void RegisterDatasetInterfaces(IVqAPI& api);

}  // namespace framework::data::binary
