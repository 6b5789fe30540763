#pragma once

// The base of the framework's objects: reference counting reported to the API object under
// the IID the object was made for, aggregation under a controller, named handlers.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/api/aggreg_intf.h"
#include "framework/api/com_support.h"

namespace framework {

class TVqAggregObject : public IVqAggregObject, public IVqObjectInfo {
 public:
  // `controller` (may be null) must be referenced elsewhere while this object lives: the
  // object holds it without a reference of its own.
  explicit TVqAggregObject(IUnknown* controller);
  TVqAggregObject(const TVqAggregObject&) = delete;
  TVqAggregObject& operator=(const TVqAggregObject&) = delete;
  virtual ~TVqAggregObject() = default;

  HRESULT VQ_STDCALL QueryInterface(const IID& iid, void** object) override;
  ULONG VQ_STDCALL AddRef() override;
  ULONG VQ_STDCALL Release() override;

  HRESULT VQ_STDCALL Notify(int32_t code, IUnknown* param) override;
  VqBool VQ_STDCALL CallHandlers(BSTR name) override;
  void VQ_STDCALL RegisterHandler(BSTR name, TVqHandlerEvent handler) override;
  void VQ_STDCALL UnregisterHandler(BSTR name, TVqHandlerEvent handler) override;

  void VQ_STDCALL GetIID(GUID* iid) override;
  int32_t VQ_STDCALL GetRefCount() override;
  HRESULT VQ_STDCALL AfterCreate() override;
  HRESULT VQ_STDCALL ClassType(BSTR* class_name) override;

  // The controller, or the object's own identity when it stands alone.
  IUnknown* GetController();
  // The object's identity: the IUnknown that its own QueryInterface answers for IInterface.
  IUnknown* Identity() { return static_cast<IVqAggregObject*>(this); }
  // The object's own interfaces, whatever its controller: for a controller that holds it.
  HRESULT NonDelegatingQueryInterface(const IID& iid, void** object);

 protected:
  // The package of the object's class; NoGUID in the base.
  virtual void GetPackageID(GUID& package_id) { package_id = NoGUID; }
  virtual void DoAfterCreate() {}
  // Forwards to the controller when it aggregates; nothing in the base otherwise.
  virtual void DoNotify(int32_t code, IUnknown* param);
  virtual const char* ClassName() const { return "TVqAggregObject"; }
  // The interface `iid` of this class (null when it has none); descendants add theirs.
  virtual void* OwnInterface(const IID& iid);

 private:
  struct HandlerEntry {
    int32_t NameIndex;
    TVqHandlerEvent Handler;
  };

  ULONG OwnAddRef();
  ULONG OwnRelease();
  int32_t FindHandler(const std::string& upper_name, const TVqHandlerEvent& handler) const;

  GUID IID_ = NoGUID;
  IUnknown* Controller = nullptr;
  // The controller's interfaces, held without references like the controller itself.
  IVqAggregObject* controller_aggreg_ = nullptr;
  IVqObjectInfo* controller_info_ = nullptr;
  bool ControllerAggregates = false;
  std::vector<HandlerEntry> Handlers;
  std::unique_ptr<std::vector<std::string>> HandlerNames;
  ULONG ref_count_ = 0;
};

// Gives a descendant of TVqAggregObject one more interface: its IUnknown operations are the
// object's own.
template <class Base, class Interface>
class VqImplements : public Base, public Interface {
 public:
  using Base::Base;
  HRESULT VQ_STDCALL QueryInterface(const IID& iid, void** object) override {
    return Base::QueryInterface(iid, object);
  }
  ULONG VQ_STDCALL AddRef() override { return Base::AddRef(); }
  ULONG VQ_STDCALL Release() override { return Base::Release(); }
};

// A new framework object with its first reference.
template <class T, class... Args>
ComPtr<T> MakeVqObject(Args&&... args) {
  return ComPtr<T>(new T(std::forward<Args>(args)...));
}

// An interface factory (TVqInterfaceFactory) that makes a new T and hands out its identity.
template <class T>
HRESULT VQ_STDCALL CreateVqObject(IUnknown** obj) {
  if (obj == nullptr) return E_POINTER;
  *obj = nullptr;
  return SafeCall([&] {
    ComPtr<T> made = MakeVqObject<T>();
    *obj = made->Identity();
    (*obj)->AddRef();
  });
}

}  // namespace framework
