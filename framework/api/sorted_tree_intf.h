#pragma once

// The sorted trees' interfaces as module libraries see them. Operations that can fail return
// an HRESULT with the error text in the thread's error slot (CheckResult raises it again).

#include "framework/api/variant.h"
#include "framework/api/vq_guids.h"

namespace framework {

// Called with a value that the tree lets go, instead of freeing it.
struct TVqFreeDataEvent {
  void(VQ_STDCALL* Code)(void* self, void* data, int32_t data_size);
  void* Self;
};

// A key is passed as `key` (an array of `key_length` variants, owned by the caller).
// ElementID's result and ElementKey's parts belong to the caller (ClearVqVariant). ElementKey
// copies at most `capacity` parts into `parts` and always sets `length` to the key's length.
struct IVqSortedTree : IUnknown {
  virtual HRESULT VQ_STDCALL Add(const VqVariant* key, int32_t key_length, void* data,
                                 int32_t data_size, VqBool* result) = 0;
  virtual int32_t VQ_STDCALL GetCount() = 0;
  virtual HRESULT VQ_STDCALL ElementID(int32_t index, int32_t pos, VqVariant* result) = 0;
  virtual HRESULT VQ_STDCALL ElementKey(int32_t index, int32_t capacity, VqVariant* parts,
                                        int32_t* length) = 0;
  virtual HRESULT VQ_STDCALL ElementData(int32_t index, void** result) = 0;
  virtual VqBool VQ_STDCALL Delete(const VqVariant* key, int32_t key_length) = 0;
  virtual void* VQ_STDCALL Find(const VqVariant* key, int32_t key_length) = 0;
  virtual VqBool VQ_STDCALL Exists(const VqVariant* key, int32_t key_length) = 0;
  virtual void VQ_STDCALL Clear() = 0;
  virtual HRESULT VQ_STDCALL SetCaseSensitive(VqBool value) = 0;
  virtual VqBool VQ_STDCALL GetCaseSensitive() = 0;
  virtual void VQ_STDCALL SetOnFreeData(TVqFreeDataEvent event) = 0;
};

// Interfaces handed out (`intf`, `obj`) carry a reference for the caller.
struct IVqSortedTreeOfInterfaces : IUnknown {
  virtual HRESULT VQ_STDCALL Add(const VqVariant* key, int32_t key_length, IUnknown* intf,
                                 VqBool* result) = 0;
  virtual int32_t VQ_STDCALL GetCount() = 0;
  virtual HRESULT VQ_STDCALL ElementID(int32_t index, int32_t pos, VqVariant* result) = 0;
  virtual HRESULT VQ_STDCALL ElementKey(int32_t index, int32_t capacity, VqVariant* parts,
                                        int32_t* length) = 0;
  virtual HRESULT VQ_STDCALL ElementData(int32_t index, IUnknown** intf) = 0;
  virtual HRESULT VQ_STDCALL ElementDataAs(int32_t index, GUID iid, void** obj,
                                           IUnknown** intf) = 0;
  virtual VqBool VQ_STDCALL Delete(const VqVariant* key, int32_t key_length) = 0;
  virtual void VQ_STDCALL Find(const VqVariant* key, int32_t key_length, IUnknown** intf) = 0;
  virtual void VQ_STDCALL FindAs(const VqVariant* key, int32_t key_length, GUID iid, void** obj,
                                 IUnknown** intf) = 0;
  virtual VqBool VQ_STDCALL Exists(const VqVariant* key, int32_t key_length) = 0;
  virtual void VQ_STDCALL Clear() = 0;
  virtual HRESULT VQ_STDCALL SetCaseSensitive(VqBool value) = 0;
  virtual VqBool VQ_STDCALL GetCaseSensitive() = 0;
};

}  // namespace framework
