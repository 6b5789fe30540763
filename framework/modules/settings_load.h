#pragma once

#include <string>

#include "framework/data/binary/dataset_intf.h"

namespace framework {

// What the modules say when the add-on's settings document `file` is there but did not load:
// "the settings document <file> did not load: <reason>", the reason from the adapter that
// loaded it; empty when it loaded or was not there (the adapter then never tried).
std::string SettingsLoadFailure(data::binary::IJkVirtualDataSetAdapter& adapter,
                                const std::string& file);

}  // namespace framework
