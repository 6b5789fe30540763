/*
 * Puts a native dataset behind a binary interface: the methods convert BSTR, VqVariant and VqBool
 * arguments, call the dataset inside SafeCall and hand back its HRESULT. Calls the other way, from
 * the dataset to its adapter, go straight to an adapter made by this program, or through
 * ForeignAdapter, which does the reverse conversions. The object holds references to the adapter
 * and the master because the pointers handed to the dataset do not own them, so reference and
 * native pointer have to change together. A private IID leads from an interface pointer back to
 * the C++ object.
 */
#include "framework/data/binary/dataset_object.h"

#include <sstream>
#include <utility>
#include <vector>

#include "framework/data/binary/native_access.h"
#include "framework/data/binary/ole_streams.h"
#include "framework/data/dataset/locale_formats.h"

namespace framework::data::binary {
namespace {

// Upper end of the range AddField accepts. The check relies on ftVariant being the last
// enumerator: a type added after it is refused until this constant moves.
constexpr int32_t kLastFieldType = static_cast<int32_t>(TFieldType::ftVariant);

// Another module's adapter, reached through its interface with `data_set` as the dataset.
class ForeignAdapter final : public data::IJkVirtualDataSetAdapter {
 public:
  ForeignAdapter(binary::IJkVirtualDataSetAdapter* adapter, IVqVirtualDataset* data_set)
      : adapter_(adapter), data_set_(data_set) {}

  void DeleteRecord(TVqVirtualDataset&, int index) override {
    CheckResult(adapter_->DeleteRecord(data_set_, index));
  }
  void GetFieldValue(TVqVirtualDataset&, TField& field, int index, Variant& value) override {
    // The incoming value seeds the answer, so an adapter that leaves it untouched hands back what
    // the dataset passed in.
    VqVariant answer = ToVqVariant(value);
    const HRESULT result =
        adapter_->GetFieldValue(data_set_, Bstr(field.FieldName()).get(), index, &answer);
    // The answer is converted and cleared before the result is checked, so its contents are
    // released for a failed call too.
    value = FromVqVariant(answer);
    ClearVqVariant(answer);
    CheckResult(result);
  }
  int GetRecordCount(TVqVirtualDataset&) override {
    // Starts at the dataset's own mark for "no rows and no place for them", which is what an
    // adapter that succeeds without writing a count will report.
    int32_t count = -1;
    CheckResult(adapter_->GetRecordCount(data_set_, &count));
    return count;
  }
  bool LoadFromFile(const std::string& file_name) override {
    VqBool loaded = 0;
    CheckResult(adapter_->LoadFromFile(Bstr(file_name).get(), &loaded));
    return loaded != 0;
  }
  bool LoadFromStream(std::istream& stream) override {
    std::ostringstream bytes;
    // The interface takes an IStream, so the rest of the input is first gathered in memory and
    // then wrapped in a new stream positioned at its start.
    bytes << stream.rdbuf();
    VqBool loaded = 0;
    CheckResult(adapter_->LoadFromStream(NewStreamWith(bytes.str()).get(), &loaded));
    return loaded != 0;
  }
  void PostData(TVqVirtualDataset&, int index) override {
    CheckResult(adapter_->PostData(data_set_, index));
  }
  void SaveToFile(const std::string& file_name, bool silent, const std::string& error_message,
                  bool indent) override {
    CheckResult(adapter_->SaveToFile(Bstr(file_name).get(), silent ? 1 : 0,
                                     Bstr(error_message).get(), indent ? 1 : 0));
  }
  void SaveToStream(std::ostream& stream) override {
    ComPtr<IStream> bytes = NewStreamWith("");
    CheckResult(adapter_->SaveToStream(bytes.get()));
    // Writing leaves the position behind the last byte, and ReadToEnd starts at the current
    // position; without this seek it would find nothing to copy. The output stream receives its
    // bytes after the adapter has finished.
    LARGE_INTEGER start = {};
    CheckResult(bytes->Seek(start, STREAM_SEEK_SET, nullptr));
    stream << ReadToEnd(bytes.get());
  }

 private:
  // Both are held by the dataset object, which owns this proxy.
  binary::IJkVirtualDataSetAdapter* adapter_;
  IVqVirtualDataset* data_set_;
};

}  // namespace

TVqVirtualDatasetObject::TVqVirtualDatasetObject()
    : TVqVirtualDatasetObject(std::make_shared<TVqVirtualDataset>()) {}

TVqVirtualDatasetObject::TVqVirtualDatasetObject(std::shared_ptr<TVqVirtualDataset> dataset)
    : VqImplements(nullptr), dataset_(std::move(dataset)) {
  dataset_->SetFormat(CurrentFormatSettings());
}

void* TVqVirtualDatasetObject::OwnInterface(const IID& iid) {
  if (SameGUID(iid, IID_IVqVirtualDataset)) return static_cast<IVqVirtualDataset*>(this);
  // Returns the identity pointer rather than a pointer to this class, because NativeDataset starts
  // its casts from there. The two must change together.
  if (SameGUID(iid, IID_TVqVirtualDatasetObject)) return Identity();
  return TVqAggregObject::OwnInterface(iid);
}

TVqVirtualDataset& NativeDataset(IVqVirtualDataset* data_set) {
  IUnknown* identity = nullptr;
  if (data_set == nullptr ||
      data_set->QueryInterface(IID_TVqVirtualDatasetObject, reinterpret_cast<void**>(&identity)) !=
          S_OK) {
    throw VqError("The dataset was not made by this program");
  }
  // The caller's reference keeps the object.
  identity->Release();
  // Goes down from the identity through IVqAggregObject, one base at a time. The casts check
  // nothing at run time; they are valid because the private IID was answered by this class.
  auto* object = static_cast<TVqAggregObject*>(static_cast<IVqAggregObject*>(identity));
  return static_cast<TVqVirtualDatasetObject*>(object)->Dataset();
}

// Throws for an unknown name, so it has to be called inside SafeCall, as the field methods below
// do.
TField& TVqVirtualDatasetObject::Field(BSTR field_name) const {
  return dataset_->FieldByName(Bstr::BstrToUtf8(field_name));
}

HRESULT TVqVirtualDatasetObject::SetAdapter(IJkVirtualDataSetAdapter* adapter) {
  return SafeCall([&] {
    // Takes hold of the new adapter first; the member is replaced at the end, once the dataset has
    // accepted the change.
    ComPtr<IJkVirtualDataSetAdapter> held(adapter);
    std::shared_ptr<data::IJkVirtualDataSetAdapter> native;
    // A program-made adapter is called directly, without the detour through BSTR and VqVariant. A
    // null adapter matches neither branch and leaves `native` empty, which detaches the current
    // one.
    if (TJkXMLVirtualDataSetAdapter* own = NativeAdapter(adapter)) {
      // The object is kept alive by `adapter_`, not by the dataset's pointer.
      native = std::shared_ptr<data::IJkVirtualDataSetAdapter>(
          std::shared_ptr<void>(), static_cast<data::IJkVirtualDataSetAdapter*>(own));
    } else if (adapter != nullptr) {
      native = std::make_shared<ForeignAdapter>(adapter, this);
    }
    // The dataset switches over while `adapter_` still holds the previous object. In the opposite
    // order, that object could be released while the dataset still points to it.
    dataset_->SetAdapter(std::move(native));
    adapter_ = std::move(held);
  });
}

HRESULT TVqVirtualDatasetObject::SetElementName(BSTR name) {
  return SafeCall([&] { dataset_->SetElementName(Bstr::BstrToUtf8(name)); });
}

HRESULT TVqVirtualDatasetObject::SetRootElementName(BSTR name) {
  return SafeCall([&] { dataset_->SetRootElementName(Bstr::BstrToUtf8(name)); });
}

HRESULT TVqVirtualDatasetObject::SetStoreInAttributes(VqBool value) {
  return SafeCall([&] { dataset_->SetStoreInAttributes(value != 0); });
}

HRESULT TVqVirtualDatasetObject::SetMasterSource(IVqVirtualDataset* master) {
  return SafeCall([&] {
    ComPtr<IVqVirtualDataset> held(master);
    // NativeDataset throws for a master of another module before any link is touched, and
    // `master_` then keeps its old value. A null master removes the link.
    dataset_->SetMasterSource(master != nullptr ? &NativeDataset(master) : nullptr);
    master_ = std::move(held);
  });
}

HRESULT TVqVirtualDatasetObject::AddField(BSTR name, int32_t field_type, int32_t size) {
  return SafeCall([&] {
    // The number comes from outside the program, so it is checked before the cast to the
    // enumeration; -1 and kLastFieldType + 1 are both refused.
    if (field_type < 0 || field_type > kLastFieldType) {
      throw VqError("Unknown field type " + std::to_string(field_type));
    }
    dataset_->AddField(Bstr::BstrToUtf8(name), static_cast<TFieldType>(field_type), size);
  });
}

HRESULT TVqVirtualDatasetObject::Open() {
  return SafeCall([&] { dataset_->Open(); });
}

HRESULT TVqVirtualDatasetObject::Close() {
  return SafeCall([&] { dataset_->Close(); });
}

HRESULT TVqVirtualDatasetObject::First() {
  return SafeCall([&] { dataset_->First(); });
}

HRESULT TVqVirtualDatasetObject::Next() {
  return SafeCall([&] { dataset_->Next(); });
}

HRESULT TVqVirtualDatasetObject::GetEof(VqBool* eof) {
  // A missing output pointer is answered with E_POINTER before the dataset is touched; the other
  // methods with an output follow the same rule.
  if (eof == nullptr) return E_POINTER;
  return SafeCall([&] { *eof = dataset_->Eof() ? 1 : 0; });
}

HRESULT TVqVirtualDatasetObject::GetRecordCount(int32_t* count) {
  if (count == nullptr) return E_POINTER;
  return SafeCall([&] { *count = dataset_->RecordCount(); });
}

HRESULT TVqVirtualDatasetObject::GetRecNo(int32_t* rec_no) {
  if (rec_no == nullptr) return E_POINTER;
  return SafeCall([&] { *rec_no = dataset_->RecNo(); });
}

HRESULT TVqVirtualDatasetObject::GetFieldValue(BSTR field_name, VqVariant* value) {
  if (value == nullptr) return E_POINTER;
  return SafeCall([&] { *value = ToVqVariant(Field(field_name).Value()); });
}

HRESULT TVqVirtualDatasetObject::SetFieldValue(BSTR field_name, const VqVariant* value) {
  if (value == nullptr) return E_POINTER;
  return SafeCall([&] { Field(field_name).SetValue(FromVqVariant(*value)); });
}

HRESULT TVqVirtualDatasetObject::GetFieldText(BSTR field_name, BSTR* text) {
  if (text == nullptr) return E_POINTER;
  *text = nullptr;
  // When the lookup or the conversion fails, the caller finds the null stored above and not a
  // stale pointer. On success it receives a newly allocated string.
  return SafeCall([&] { *text = AllocBstr(Field(field_name).AsString()); });
}

HRESULT TVqVirtualDatasetObject::SetFieldText(BSTR field_name, BSTR text) {
  return SafeCall([&] { Field(field_name).SetAsString(Bstr::BstrToUtf8(text)); });
}

HRESULT TVqVirtualDatasetObject::Edit() {
  return SafeCall([&] { dataset_->Edit(); });
}

HRESULT TVqVirtualDatasetObject::Append() {
  return SafeCall([&] { dataset_->Append(); });
}

HRESULT TVqVirtualDatasetObject::Post() {
  return SafeCall([&] { dataset_->Post(); });
}

HRESULT TVqVirtualDatasetObject::Cancel() {
  return SafeCall([&] { dataset_->Cancel(); });
}

HRESULT TVqVirtualDatasetObject::Delete() {
  return SafeCall([&] { dataset_->Delete(); });
}

HRESULT TVqVirtualDatasetObject::Locate(BSTR key_fields, const VqVariant* key_values,
                                        int32_t key_count, int32_t options, VqBool* found) {
  // Null key values with a count of zero pass this test and are refused below with the message
  // about the missing key value, as is a negative count.
  if (found == nullptr || (key_values == nullptr && key_count > 0)) return E_POINTER;
  *found = 0;
  return SafeCall([&] {
    if (key_count < 1) throw VqError("Locate needs a key value");
    Variant keys = FromVqVariant(key_values[0]);
    // One key travels as a plain value and several as an array in the order of the names in
    // `key_fields`: "NAME;COUNT" with a count of 2 gives a two-item array, while "NAME" with a
    // count of 1 gives the bare value.
    if (key_count > 1) {
      std::vector<Variant> items;
      items.reserve(static_cast<size_t>(key_count));
      for (int32_t i = 0; i < key_count; ++i) items.push_back(FromVqVariant(key_values[i]));
      keys = Variant::Array(std::move(items));
    }
    *found =
        dataset_->Locate(Bstr::BstrToUtf8(key_fields), keys, static_cast<TLocateOptions>(options))
            ? 1
            : 0;
  });
}

}  // namespace framework::data::binary
