#include "framework/data/dataset/field.h"

#include "framework/data/dataset/array_dataset.h"
#include "framework/data/dataset/date_text.h"

namespace framework::data {

TField::TField(TEzArrayDataset& dataset, std::string field_name, TFieldType data_type, int size)
    : dataset_(dataset), field_name_(std::move(field_name)), data_type_(data_type), size_(size) {}

VarType TField::ValueType() const {
  switch (data_type_) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftAutoInc:
      return VarType::kInteger;
    case TFieldType::ftLargeint:
      return VarType::kInt64;
    case TFieldType::ftBoolean:
      return VarType::kBoolean;
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
      return VarType::kDouble;
    case TFieldType::ftDate:
    case TFieldType::ftTime:
    case TFieldType::ftDateTime:
      return VarType::kDate;
    default:
      return VarType::kString;
  }
}

Variant TField::Typed(const Variant& raw) const {
  if (raw.IsNull() || data_type_ == TFieldType::ftVariant) return raw;
  try {
    return raw.ConvertTo(ValueType(), dataset_.Format());
  } catch (const EVariantConversionError&) {
    throw EConvertError("'" + raw.ToText(dataset_.Format()) + "' is not a valid value for field '" +
                        field_name_ + "'");
  }
}

Variant TField::Value() const { return dataset_.GetFieldData(*this); }

void TField::SetValue(const Variant& value) { dataset_.SetFieldData(*this, Typed(value)); }

std::string TField::AsString() const {
  Variant value = Value();
  if (value.IsNull()) return std::string();
  const auto& format = dataset_.Format();
  if (value.Type() == VarType::kDate) {
    if (data_type_ == TFieldType::ftDate) return DateText(value.AsDate().days, format);
    if (data_type_ == TFieldType::ftTime) return TimeText(value.AsDate().days, format);
  }
  return value.ToText(format);
}

void TField::SetAsString(const std::string& text) {
  if (text.empty() && ValueType() != VarType::kString) {
    SetValue(Variant());
  } else {
    SetValue(Variant(text));
  }
}

}  // namespace framework::data
