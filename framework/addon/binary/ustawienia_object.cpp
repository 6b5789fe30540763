// TUstawienia, the settings data module, on the binary interface.

#include <filesystem>
#include <memory>
#include <string>

#include "framework/addon/binary/addon_intf.h"
#include "framework/addon/binary/addon_objects.h"
#include "framework/addon/binary/addon_services.h"
#include "framework/addon/ustawienia.h"
#include "framework/api/aggreg_object.h"
#include "framework/data/binary/adapter_object.h"
#include "framework/data/binary/dataset_object.h"
#include "framework/data/xml_dataset/file_replace.h"

namespace framework::addon::binary {
namespace {

using data::binary::IJkVirtualDataSetAdapter;
using data::binary::IVqVirtualDataset;
using data::binary::TJkXMLAdapterObject;
using data::binary::TVqVirtualDatasetObject;

class TUstawieniaObject final : public VqImplements<TVqAggregObject, IVqUstawienia> {
 public:
  // The data module's create handler: the program's XML adapter over the settings document,
  // loaded when it exists, and dstUstawienia open on its first record.
  TUstawieniaObject() : VqImplements(nullptr), adapter_(MakeVqObject<TJkXMLAdapterObject>()) {
    // The data module's adapter pointer holds a reference on the adapter object for its life.
    std::shared_ptr<data::IJkVirtualDataSetAdapter> adapter(
        &adapter_->Adapter(), [held = adapter_](data::IJkVirtualDataSetAdapter*) {});
    module_ = std::make_shared<TUstawienia>(std::move(adapter));
    dataset_ = MakeVqObject<TVqVirtualDatasetObject>(
        std::shared_ptr<data::TVqVirtualDataset>(module_, &module_->dstUstawienia));
    const std::string file_name = ProgramAppSettings().GetDataFileName();
    std::error_code error;
    if (std::filesystem::exists(data::Utf8Path(file_name), error)) {
      adapter_->Adapter().LoadFromFile(file_name);
    }
    module_->dstUstawienia.Open();
    module_->dstUstawienia.First();
  }

  HRESULT VQ_STDCALL GetDataset(IVqVirtualDataset** data_set) override {
    if (data_set == nullptr) return E_POINTER;
    *data_set = ComPtr<IVqVirtualDataset>(dataset_.get()).Detach();
    return S_OK;
  }

  HRESULT VQ_STDCALL GetAdapter(IJkVirtualDataSetAdapter** adapter) override {
    if (adapter == nullptr) return E_POINTER;
    *adapter = ComPtr<IJkVirtualDataSetAdapter>(adapter_.get()).Detach();
    return S_OK;
  }

 protected:
  const char* ClassName() const override { return "TUstawienia"; }
  void* OwnInterface(const IID& iid) override {
    if (SameGUID(iid, IID_IVqUstawienia)) return static_cast<IVqUstawienia*>(this);
    return TVqAggregObject::OwnInterface(iid);
  }

 private:
  ComPtr<TJkXMLAdapterObject> adapter_;
  std::shared_ptr<TUstawienia> module_;
  ComPtr<TVqVirtualDatasetObject> dataset_;
};

}  // namespace

HRESULT VQ_STDCALL CreateUstawienia(IUnknown** obj) {
  return CreateVqObject<TUstawieniaObject>(obj);
}

}  // namespace framework::addon::binary
