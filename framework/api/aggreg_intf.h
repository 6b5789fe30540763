#pragma once

#include "framework/api/vq_guids.h"

namespace framework {

struct IVqAggregObject;

// A named handler: `result` is 1 on entry; the handler sets it to 0 to say no.
struct TVqHandlerEvent {
  void(VQ_STDCALL* Code)(void* self, BSTR name, VqBool* result, IVqAggregObject* sender);
  void* Self;
};

struct IVqAggregObject : IUnknown {
  virtual HRESULT VQ_STDCALL Notify(int32_t code, IUnknown* param) = 0;
  virtual VqBool VQ_STDCALL CallHandlers(BSTR name) = 0;
  virtual void VQ_STDCALL RegisterHandler(BSTR name, TVqHandlerEvent handler) = 0;
  virtual void VQ_STDCALL UnregisterHandler(BSTR name, TVqHandlerEvent handler) = 0;
};

struct IVqObjectInfo : IUnknown {
  virtual void VQ_STDCALL GetIID(GUID* iid) = 0;
  virtual int32_t VQ_STDCALL GetRefCount() = 0;
  virtual HRESULT VQ_STDCALL AfterCreate() = 0;
  // The object's run-time class, by name (a new BSTR for the caller).
  virtual HRESULT VQ_STDCALL ClassType(BSTR* class_name) = 0;
};

}  // namespace framework
