#pragma once

// The API object's interface, reached by the program and its module libraries through the
// global VqAPI. Operations that can fail return an HRESULT (CheckResult raises it again).

#include "framework/api/string_list_intf.h"
#include "framework/api/vq_guids.h"

namespace framework {

// Makes a new object; a module library registers one per IID it implements.
using TVqInterfaceFactory = HRESULT(VQ_STDCALL*)(IUnknown** obj);

struct TVqEnumInterfacesEvent {
  void(VQ_STDCALL* Code)(void* self, GUID package_id, GUID package_id2, GUID iid, BSTR name,
                         VqBool singleton, VqBool has_factory, uint32_t instance_count,
                         uint32_t ref_count, uint32_t failure_count);
  void* Self;
};

struct TVqEnumPackagesEvent {
  void(VQ_STDCALL* Code)(void* self, GUID package_id, BSTR file_name,
                         VqBool factories_without_module, VqBool available, VqBool on_demand,
                         uint32_t load_time, uint32_t load_count, uint32_t total_load_time,
                         uint32_t failure_count, int32_t lock_count);
  void* Self;
};

struct IVqAPI : IUnknown {
  virtual uint16_t VQ_STDCALL GetVersion() = 0;
  virtual VqBool VQ_STDCALL GetAutoLoadPackages() = 0;
  virtual void VQ_STDCALL SetAutoLoadPackages(VqBool value) = 0;
  virtual VqBool VQ_STDCALL SameGUID(GUID a, GUID b) = 0;
  virtual void VQ_STDCALL ChangePackageLock(GUID package_id, int8_t delta) = 0;
  virtual HRESULT VQ_STDCALL LoadPackage(GUID package_id, BSTR file_name, GUID* loaded_id) = 0;
  virtual VqBool VQ_STDCALL IsPackageLoaded(GUID package_id) = 0;
  virtual HRESULT VQ_STDCALL RegisterPackage(GUID package_id, BSTR file_name) = 0;
  virtual HRESULT VQ_STDCALL UnloadPackage(GUID package_id, VqBool* result) = 0;
  virtual HRESULT VQ_STDCALL RegisterAll() = 0;
  virtual HRESULT VQ_STDCALL GetInterface(GUID iid, IUnknown** obj) = 0;
  virtual HRESULT VQ_STDCALL GetInterfaceName(GUID iid, BSTR* name) = 0;
  virtual HRESULT VQ_STDCALL GetCategoryInterface(uint8_t category, int32_t index,
                                                  IUnknown** obj) = 0;
  virtual int32_t VQ_STDCALL GetCategoryCount(uint8_t category) = 0;
  virtual HRESULT VQ_STDCALL RegisterInterface(GUID iid, GUID package_id, BSTR name,
                                               uint8_t category, uint8_t reserved) = 0;
  virtual int32_t VQ_STDCALL ReleaseInstance(GUID iid) = 0;
  virtual VqBool VQ_STDCALL RegisterFactory(TVqInterfaceFactory factory, GUID iid, VqBool singleton,
                                            VqBool free_when_unused) = 0;
  virtual VqBool VQ_STDCALL UnregisterFactory(GUID iid) = 0;
  virtual void VQ_STDCALL UnregisterFactories(const GUID* iids, int32_t count) = 0;
  virtual void VQ_STDCALL InstanceAddRef(GUID iid) = 0;
  virtual void VQ_STDCALL InstanceRelease(GUID iid) = 0;
  virtual void VQ_STDCALL GetCreatingIID(GUID* iid) = 0;
  virtual HRESULT VQ_STDCALL EnumPackages(TVqEnumPackagesEvent event) = 0;
  virtual HRESULT VQ_STDCALL EnumInterfaces(TVqEnumInterfacesEvent event) = 0;
  // The log's own list, newest line first, with a reference for the caller; null after FreeLog.
  // The list goes on filling while the caller holds it.
  virtual HRESULT VQ_STDCALL GetLog(IVqStringList** lines) = 0;
  virtual void VQ_STDCALL Log(BSTR text, VqBool verbose) = 0;
  virtual void VQ_STDCALL SetVerboseLog(VqBool value) = 0;
  virtual void VQ_STDCALL FreeLog() = 0;
};

}  // namespace framework
