#pragma once

#include <string>

#include "framework/addon/binary/addon_intf.h"
#include "framework/data/binary/dataset_intf.h"

namespace framework {

// The add-on's settings data module as a module reaches it through the program (TUstawienia,
// TAppSettings): its units, the document's file name and whether the document loaded.
struct SettingsDocument {
  ComPtr<addon::binary::IVqUstawienia> settings;
  ComPtr<data::binary::IJkVirtualDataSetAdapter> adapter;
  std::string file;
  // When the document is there but did not load: "the settings document <file> did not load:
  // <reason>", the reason from the adapter that loaded it. Empty when it loaded or was not there
  // (the adapter then never tried).
  std::string load_failure;
};

SettingsDocument ReachSettingsDocument();

}  // namespace framework
