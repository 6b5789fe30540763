#pragma once

#include <memory>

#include "framework/api/aggreg_object.h"
#include "framework/data/binary/dataset_intf.h"
#include "framework/data/xml_dataset/virtual_dataset.h"

namespace framework::data::binary {

// TVqVirtualDataset on the binary interface. Its adapter is either the program's own (used
// directly) or another module's implementation of IJkVirtualDataSetAdapter, which then gets
// this object as the dataset of every call.
//
// The dataset writes its values in the formats of the machine's locale when it is made.
class TVqVirtualDatasetObject final : public VqImplements<TVqAggregObject, IVqVirtualDataset> {
 public:
  TVqVirtualDatasetObject();
  // A dataset that the program's own code defines (a data module's), kept alive by `dataset`.
  explicit TVqVirtualDatasetObject(std::shared_ptr<TVqVirtualDataset> dataset);

  TVqVirtualDataset& Dataset() { return *dataset_; }

  HRESULT VQ_STDCALL SetAdapter(IJkVirtualDataSetAdapter* adapter) override;
  HRESULT VQ_STDCALL SetElementName(BSTR name) override;
  HRESULT VQ_STDCALL SetRootElementName(BSTR name) override;
  HRESULT VQ_STDCALL SetStoreInAttributes(VqBool value) override;
  HRESULT VQ_STDCALL SetMasterSource(IVqVirtualDataset* master) override;
  HRESULT VQ_STDCALL AddField(BSTR name, int32_t field_type, int32_t size) override;
  HRESULT VQ_STDCALL Open() override;
  HRESULT VQ_STDCALL Close() override;
  HRESULT VQ_STDCALL First() override;
  HRESULT VQ_STDCALL Next() override;
  HRESULT VQ_STDCALL GetEof(VqBool* eof) override;
  HRESULT VQ_STDCALL GetRecordCount(int32_t* count) override;
  HRESULT VQ_STDCALL GetRecNo(int32_t* rec_no) override;
  HRESULT VQ_STDCALL GetFieldValue(BSTR field_name, VqVariant* value) override;
  HRESULT VQ_STDCALL SetFieldValue(BSTR field_name, const VqVariant* value) override;
  HRESULT VQ_STDCALL GetFieldText(BSTR field_name, BSTR* text) override;
  HRESULT VQ_STDCALL SetFieldText(BSTR field_name, BSTR text) override;
  HRESULT VQ_STDCALL Edit() override;
  HRESULT VQ_STDCALL Append() override;
  HRESULT VQ_STDCALL Post() override;
  HRESULT VQ_STDCALL Cancel() override;
  HRESULT VQ_STDCALL Delete() override;
  HRESULT VQ_STDCALL Locate(BSTR key_fields, const VqVariant* key_values, int32_t key_count,
                            int32_t options, VqBool* found) override;

 protected:
  const char* ClassName() const override { return "TVqVirtualDataset"; }
  void* OwnInterface(const IID& iid) override;

 private:
  TField& Field(BSTR field_name) const;

  // Declared before the dataset: the adapter outlives the dataset's use of it.
  ComPtr<IJkVirtualDataSetAdapter> adapter_;
  ComPtr<IVqVirtualDataset> master_;
  std::shared_ptr<TVqVirtualDataset> dataset_;
};

}  // namespace framework::data::binary
