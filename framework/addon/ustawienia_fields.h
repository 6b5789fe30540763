#pragma once

#include "framework/data/dataset/field.h"

namespace framework::addon {

// The settings record's layout: one USTAWIENIE element per record in the document element
// USTAWIENIA, the fields as attributes, in this order.
inline constexpr char kUstawieniaElementName[] = "USTAWIENIE";
inline constexpr char kUstawieniaRootElementName[] = "USTAWIENIA";

struct UstawieniaField {
  const char* name;
  data::TFieldType type;
  int size;
};

inline constexpr UstawieniaField kUstawieniaFields[] = {
    {"Folder", data::TFieldType::ftString, 3000},
    {"CzySerwerTestowy", data::TFieldType::ftBoolean, 0},
    {"StandardZnakow", data::TFieldType::ftSmallint, 0},
    {"PrzyczynaKorekty", data::TFieldType::ftString, 500},
    {"WylaczKomunikatUPO", data::TFieldType::ftBoolean, 0},
    {"PominORD_ZU", data::TFieldType::ftBoolean, 0},
};

}  // namespace framework::addon
