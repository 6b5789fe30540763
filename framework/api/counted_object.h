#pragma once

// The framework's plain counted objects (the API object, the log list): one interface besides
// IUnknown, ordinary reference counting on one thread, destroyed with the last reference.

#include "framework/api/com_support.h"
#include "framework/api/vq_guids.h"

namespace framework {

template <class Interface, const GUID& kInterfaceID>
class VqCountedObject : public Interface {
 public:
  VqCountedObject() = default;
  VqCountedObject(const VqCountedObject&) = delete;
  VqCountedObject& operator=(const VqCountedObject&) = delete;
  virtual ~VqCountedObject() = default;

  HRESULT VQ_STDCALL QueryInterface(const IID& iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (framework::SameGUID(iid, kInterfaceID) || framework::SameGUID(iid, NoGUID)) {
      *object = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG VQ_STDCALL AddRef() override { return ++ref_count_; }
  ULONG VQ_STDCALL Release() override {
    const ULONG count = --ref_count_;
    if (count == 0) delete this;
    return count;
  }

 private:
  ULONG ref_count_ = 0;
};

}  // namespace framework
