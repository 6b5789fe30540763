/*
 * Sets up the settings dataset: the constructor passes the adapter to DataModuleCreate, which
 * names the elements and adds the fields before the dataset receives the adapter.
 */
#include "framework/addon/ustawienia.h"

#include <utility>

#include "framework/addon/ustawienia_fields.h"

namespace framework::addon {

TUstawienia::TUstawienia(std::shared_ptr<data::IJkVirtualDataSetAdapter> adapter) {
  DataModuleCreate(std::move(adapter));
}

void TUstawienia::DataModuleCreate(std::shared_ptr<data::IJkVirtualDataSetAdapter> adapter) {
  dstUstawienia.SetElementName(kUstawieniaElementName);
  dstUstawienia.SetRootElementName(kUstawieniaRootElementName);
  // The table's order becomes the order of the dataset's fields.
  for (const UstawieniaField& field : kUstawieniaFields) {
    dstUstawienia.AddField(field.name, field.type, field.size);
  }
  dstUstawienia.SetAdapter(std::move(adapter));
}

}  // namespace framework::addon
