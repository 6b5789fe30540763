#pragma once

#include <string>

#include "framework/data/dataset/variant_convert.h"

namespace framework::data {

class TEzArrayDataset;

enum class TFieldType {
  ftUnknown,
  ftString,
  ftSmallint,
  ftInteger,
  ftWord,
  ftBoolean,
  ftFloat,
  ftCurrency,
  ftBCD,
  ftDate,
  ftTime,
  ftDateTime,
  ftAutoInc,
  ftBlob,
  ftMemo,
  ftGraphic,
  ftFmtMemo,
  ftFixedChar,
  ftWideString,
  ftLargeint,
  ftVariant,
};

// One column of a dataset. Its value is that of the dataset's current record: read through
// the dataset's field-value hook while browsing, from the record buffer while editing.
class TField {
 public:
  TField(TEzArrayDataset& dataset, std::string field_name, TFieldType data_type, int size);
  TField(const TField&) = delete;
  TField& operator=(const TField&) = delete;

  TEzArrayDataset& DataSet() const { return dataset_; }
  const std::string& FieldName() const { return field_name_; }
  TFieldType DataType() const { return data_type_; }
  int Size() const { return size_; }
  int Index() const { return index_; }
  void SetIndex(int index) { index_ = index; }
  const std::string& ConstraintErrorMessage() const { return constraint_error_message_; }
  void SetConstraintErrorMessage(std::string text) { constraint_error_message_ = std::move(text); }
  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }

  // The variant type this field's values take.
  uint16_t ValueType() const;
  // `raw` as this field's type: a text in the dataset's formats or, when it does not read in
  // them, in the earlier builds' fixed formats; raises EConvertError when it reads in neither.
  Variant Typed(const Variant& raw) const;

  Variant Value() const;
  void SetValue(const Variant& value);
  bool IsNull() const { return IsNullValue(Value()); }
  // The text form: numbers, dates and times in the dataset's formats, Booleans as the
  // true and false texts; Null gives an empty text.
  std::string AsString() const;
  void SetAsString(const std::string& text);

 private:
  TEzArrayDataset& dataset_;
  std::string field_name_;
  TFieldType data_type_;
  int size_;
  int index_ = 0;
  std::string constraint_error_message_;
  int tag_ = 0;
};

}  // namespace framework::data
