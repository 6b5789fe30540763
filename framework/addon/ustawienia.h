#pragma once

#include <memory>

#include "framework/data/xml_dataset/virtual_dataset.h"

namespace framework::addon {

// The add-on's settings record: the dataset dstUstawienia keeps one USTAWIENIE element per
// record, with the fields as attributes, in the document element USTAWIENIA. Loading and saving
// go through the adapter; the natural store is TAppSettings::GetDataFileName.
class TUstawienia {
 public:
  explicit TUstawienia(std::shared_ptr<data::IJkVirtualDataSetAdapter> adapter);

  data::TVqVirtualDataset dstUstawienia;

 private:
  // Defines the dataset's element names and fields and hands it the adapter.
  void DataModuleCreate(std::shared_ptr<data::IJkVirtualDataSetAdapter> adapter);
};

}  // namespace framework::addon
