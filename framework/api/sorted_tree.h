#pragma once

// The framework's sorted trees as objects: TVqSortedTree (values are pointers) and
// TVqSortedTreeOfInterfaces (values are counted interface references).

#include "framework/api/aggreg_object.h"
#include "framework/api/sorted_tree_core.h"
#include "framework/api/sorted_tree_intf.h"

namespace framework {

// A value that a tree owns (data size not 0) is freed with CoTaskMemFree: the allocator every
// module shares. Texts of keys compare by `locale` (the user's).
class TVqSortedTreeParent : public TVqAggregObject, public NodeDataOwner {
 public:
  TVqSortedTreeParent(int32_t chunk_size, platform::Locale* locale);

  SortedTreeCore& core() { return core_; }

  void FreeNodeData(TVqNode& node) override;

 protected:
  HRESULT ElementIDImpl(int32_t index, int32_t pos, VqVariant* result);
  HRESULT ElementKeyImpl(int32_t index, int32_t capacity, VqVariant* parts, int32_t* length);
  VqBool DeleteImpl(const VqVariant* key, int32_t key_length);
  VqBool ExistsImpl(const VqVariant* key, int32_t key_length);
  HRESULT SetCaseSensitiveImpl(VqBool value);

  TVqFreeDataEvent OnFreeData{nullptr, nullptr};

 private:
  SortedTreeCore core_;
};

// The operations both tree interfaces have in the same form.
template <class Interface>
class TVqSortedTreeCommon : public VqImplements<TVqSortedTreeParent, Interface> {
 public:
  using VqImplements<TVqSortedTreeParent, Interface>::VqImplements;

  int32_t VQ_STDCALL GetCount() override { return this->core().Count(); }
  HRESULT VQ_STDCALL ElementID(int32_t index, int32_t pos, VqVariant* result) override {
    return this->ElementIDImpl(index, pos, result);
  }
  HRESULT VQ_STDCALL ElementKey(int32_t index, int32_t capacity, VqVariant* parts,
                                int32_t* length) override {
    return this->ElementKeyImpl(index, capacity, parts, length);
  }
  VqBool VQ_STDCALL Delete(const VqVariant* key, int32_t key_length) override {
    return this->DeleteImpl(key, key_length);
  }
  VqBool VQ_STDCALL Exists(const VqVariant* key, int32_t key_length) override {
    return this->ExistsImpl(key, key_length);
  }
  void VQ_STDCALL Clear() override { this->core().Clear(); }
  HRESULT VQ_STDCALL SetCaseSensitive(VqBool value) override {
    return this->SetCaseSensitiveImpl(value);
  }
  VqBool VQ_STDCALL GetCaseSensitive() override { return this->core().CaseSensitive() ? 1 : 0; }
};

class TVqSortedTree : public TVqSortedTreeCommon<IVqSortedTree> {
 public:
  TVqSortedTree(int32_t chunk_size, platform::Locale* locale);

  HRESULT VQ_STDCALL Add(const VqVariant* key, int32_t key_length, void* data, int32_t data_size,
                         VqBool* result) override;
  HRESULT VQ_STDCALL ElementData(int32_t index, void** result) override;
  void* VQ_STDCALL Find(const VqVariant* key, int32_t key_length) override;
  void VQ_STDCALL SetOnFreeData(TVqFreeDataEvent event) override;

 protected:
  const char* ClassName() const override { return "TVqSortedTree"; }
  void* OwnInterface(const IID& iid) override;
};

class TVqSortedTreeOfInterfaces : public TVqSortedTreeCommon<IVqSortedTreeOfInterfaces> {
 public:
  TVqSortedTreeOfInterfaces(int32_t chunk_size, platform::Locale* locale);
  ~TVqSortedTreeOfInterfaces() override;

  HRESULT VQ_STDCALL Add(const VqVariant* key, int32_t key_length, IUnknown* intf,
                         VqBool* result) override;
  HRESULT VQ_STDCALL ElementData(int32_t index, IUnknown** intf) override;
  HRESULT VQ_STDCALL ElementDataAs(int32_t index, GUID iid, void** obj, IUnknown** intf) override;
  void VQ_STDCALL Find(const VqVariant* key, int32_t key_length, IUnknown** intf) override;
  void VQ_STDCALL FindAs(const VqVariant* key, int32_t key_length, GUID iid, void** obj,
                         IUnknown** intf) override;

  // Releases the cell's interface, then frees the cell as the base does.
  void FreeNodeData(TVqNode& node) override;

 protected:
  const char* ClassName() const override { return "TVqSortedTreeOfInterfaces"; }
  void* OwnInterface(const IID& iid) override;

 private:
  int32_t DataSize = sizeof(IUnknown*);
};

// The factories the API object registers for the three tree keys: their trees compare texts by
// the locale of the framework's services.
HRESULT VQ_STDCALL CreateSortedTree(IUnknown** obj);
HRESULT VQ_STDCALL CreateSmallSortedTree(IUnknown** obj);
HRESULT VQ_STDCALL CreateSortedTreeOfInterfaces(IUnknown** obj);

}  // namespace framework
