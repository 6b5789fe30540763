#include "framework/data/xml_dataset/virtual_dataset.h"

namespace framework::data {

IJkVirtualDataSetAdapter& TVqVirtualDataset::RequireAdapter() const {
  if (!adapter_) throw EDatabaseError("Dataset has no adapter");
  return *adapter_;
}

int TVqVirtualDataset::GetRecordCount() { return RequireAdapter().GetRecordCount(*this); }

void TVqVirtualDataset::DoDeleteRecord(int index) { RequireAdapter().DeleteRecord(*this, index); }

void TVqVirtualDataset::DoGetFieldValue(TField& field, int index, Variant& value) {
  RequireAdapter().GetFieldValue(*this, field, index, value);
  if (field.DataType() == TFieldType::ftLargeint) {
    // An empty text arrives as Null and reads as 0, like any text that is not a number.
    try {
      value = ConvertVariant(value, kVarInt64, Format());
    } catch (const EVariantConversionError&) {
      value = Variant::Int64(0);
    }
  }
}

void TVqVirtualDataset::DoPostData(int index) { RequireAdapter().PostData(*this, index); }

}  // namespace framework::data
