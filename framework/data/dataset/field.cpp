/*
 * Gives a dataset column its typed view of the current record. Writing passes through Typed, which
 * converts to the field's variant type before the dataset stores anything; reading takes the
 * dataset's value as it is and only AsString formats it. The field holds no value of its own, just
 * a reference to its dataset, which must outlive it.
 */
#include "framework/data/dataset/field.h"

#include <optional>

#include "framework/data/dataset/array_dataset.h"
#include "framework/data/dataset/date_text.h"

namespace framework::data {

TField::TField(TEzArrayDataset& dataset, std::string field_name, TFieldType data_type, int size)
    : dataset_(dataset), field_name_(std::move(field_name)), data_type_(data_type), size_(size) {}

uint16_t TField::ValueType() const {
  switch (data_type_) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftAutoInc:
      return kVarInteger;
    case TFieldType::ftLargeint:
      return kVarInt64;
    case TFieldType::ftBoolean:
      return kVarBoolean;
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
      return kVarDouble;
    case TFieldType::ftDate:
    case TFieldType::ftTime:
    case TFieldType::ftDateTime:
      return kVarDate;
    default:
      return kVarString;
  }
}

Variant TField::Typed(const Variant& raw) const {
  if (IsNullValue(raw) || data_type_ == TFieldType::ftVariant) return raw;
  // Documents of earlier builds hold their fixed formats, whatever the locale now.
  for (const FormatSettings& format : {dataset_.Format(), FormatSettings()}) {
    // A time field tries its text as a time first, because the general reading looks for a date
    // before a time.
    if (data_type_ == TFieldType::ftTime && raw.type() == kVarString) {
      if (std::optional<double> time = ParseTimeText(raw.text(), format)) {
        return Variant::Date(*time);
      }
    }
    try {
      return ConvertVariant(raw, ValueType(), format);
    } catch (const EVariantConversionError&) {
      // Only a text gets a second try in the fixed formats; another type goes straight to the
      // error below.
      if (raw.type() != kVarString) break;
    }
  }
  throw EConvertError("'" + VariantText(raw, dataset_.Format()) +
                      "' is not a valid value for field '" + field_name_ + "'");
}

Variant TField::Value() const { return dataset_.GetFieldData(*this); }

// Typed runs first, so a value it refuses raises before the dataset is touched.
void TField::SetValue(const Variant& value) { dataset_.SetFieldData(*this, Typed(value)); }

std::string TField::AsString() const {
  Variant value = Value();
  if (IsNullValue(value)) return std::string();
  const auto& format = dataset_.Format();
  if (value.type() == kVarDate) {
    if (data_type_ == TFieldType::ftDate) return DateText(value.real_value(), format);
    if (data_type_ == TFieldType::ftTime) return TimeText(value.real_value(), format);
  }
  return VariantText(value, format);
}

void TField::SetAsString(const std::string& text) {
  // Numbers, dates and Booleans have no empty form, so an empty text clears them to Null. In a
  // text field it stays an empty string, distinct from Null.
  if (text.empty() && ValueType() != kVarString) {
    SetValue(Variant::Null());
  } else {
    SetValue(Variant::String(text));
  }
}

}  // namespace framework::data
