#include "framework/addon/ustawienia.h"

#include <utility>

namespace framework::addon {

TUstawienia::TUstawienia(std::shared_ptr<data::IJkVirtualDataSetAdapter> adapter) {
  DataModuleCreate(std::move(adapter));
}

void TUstawienia::DataModuleCreate(std::shared_ptr<data::IJkVirtualDataSetAdapter> adapter) {
  using data::TFieldType;
  dstUstawienia.SetElementName("USTAWIENIE");
  dstUstawienia.SetRootElementName("USTAWIENIA");
  dstUstawienia.AddField("Folder", TFieldType::ftString, 3000);
  dstUstawienia.AddField("CzySerwerTestowy", TFieldType::ftBoolean);
  dstUstawienia.AddField("StandardZnakow", TFieldType::ftSmallint);
  dstUstawienia.AddField("PrzyczynaKorekty", TFieldType::ftString, 500);
  dstUstawienia.AddField("WylaczKomunikatUPO", TFieldType::ftBoolean);
  dstUstawienia.AddField("PominORD_ZU", TFieldType::ftBoolean);
  dstUstawienia.SetAdapter(std::move(adapter));
}

}  // namespace framework::addon
