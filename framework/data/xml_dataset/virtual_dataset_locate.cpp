/*
 * Finds the first row whose fields all match the given keys, scanning from the first record
 * wherever the cursor was. Locate prepares the keys once, then KeyMatches tests them field by
 * field on each row. A hit leaves the cursor on the row; a miss returns it to the bookmark taken
 * after First, not to the caller's old position.
 */
#include "framework/data/dataset/text_case.h"
#include "framework/data/xml_dataset/virtual_dataset.h"

namespace framework::data {
namespace {

// Re-enables controls on every way out of Locate.
class DisabledControls {
 public:
  explicit DisabledControls(TEzArrayDataset& data_set) : data_set_(data_set) {
    data_set_.DisableControls();
  }
  ~DisabledControls() { data_set_.EnableControls(); }

 private:
  TEzArrayDataset& data_set_;
};

// Only these fields obey the case and partial options; others, wide strings included, are compared
// whole.
bool IsPlainString(const TField& field) { return field.DataType() == TFieldType::ftString; }

// The key as the field value converted to the key's type equals it; a conversion that
// fails is a mismatch.
bool EqualAsVariants(const Variant& value, const Variant& key, const FormatSettings& format) {
  try {
    return ConvertVariant(value, key.type(), format) == key;
  } catch (const EVariantConversionError&) {
    return false;
  }
}

bool KeyMatches(const TField& field, const Variant& key, TLocateOptions options,
                const FormatSettings& format) {
  Variant value = field.Value();
  if (IsNullValue(value)) return IsNullValue(key);
  if (IsNullValue(key)) return false;
  if (!IsPlainString(field)) return EqualAsVariants(value, key, format);
  try {
    // The result is unused: a value that cannot become the key's type is a mismatch, even for a
    // partial key.
    ConvertVariant(value, key.type(), format);
  } catch (const EVariantConversionError&) {
    return false;
  }
  std::string text = field.AsString();
  if (options & loCaseInsensitive) text = UpperCase(text);
  if (options & loPartialKey) return text.starts_with(VariantText(key, format));
  return EqualAsVariants(Variant::String(text), key, format);
}

}  // namespace

bool TVqVirtualDataset::Locate(const std::string& key_fields, const Variant& key_values,
                               TLocateOptions options) {
  DisabledControls disabled(*this);
  First();
  std::vector<TField*> fields = GetFieldList(key_fields);
  TBookmark bookmark = GetBookmark();
  std::vector<Variant> keys(fields.size(), Variant::Null());
  if (!Eof()) {
    for (size_t i = 0; i < fields.size(); ++i) {
      if (key_values.IsArray()) {
        // Surplus key values are ignored. An empty dataset never gets here and simply finds
        // nothing.
        if (i >= key_values.items().size()) {
          throw EDatabaseError("Fewer key values than key fields in '" + key_fields + "'");
        }
        keys[i] = key_values.items()[i];
      } else {
        keys[i] = key_values;
      }
      // Keys are folded once here, because KeyMatches folds only the field's text.
      if (IsPlainString(*fields[i]) && !IsNullValue(keys[i]) && (options & loCaseInsensitive)) {
        keys[i] = Variant::String(UpperCase(VariantText(keys[i], Format())));
      }
    }
  }
  bool found = false;
  while (!found && !Eof()) {
    found = true;
    for (size_t i = 0; i < fields.size() && found; ++i) {
      found = KeyMatches(*fields[i], keys[i], options, Format());
    }
    if (!found) Next();
  }
  if (found) {
    CursorPosChanged();
  } else {
    GotoBookmark(bookmark);
  }
  return found;
}

}  // namespace framework::data
