#pragma once

#include "framework/api/com_types.h"

// The factories of the add-on's units on the binary interface (addon_intf.h), each making a
// new object; RegisterAddonInterfaces files them.
namespace framework::addon::binary {

HRESULT VQ_STDCALL CreateAppSettings(IUnknown** obj);
HRESULT VQ_STDCALL CreateVolumeInfo(IUnknown** obj);
HRESULT VQ_STDCALL CreateAddonConstants(IUnknown** obj);
HRESULT VQ_STDCALL CreateConstraintMessages(IUnknown** obj);
HRESULT VQ_STDCALL CreateUstawienia(IUnknown** obj);

}  // namespace framework::addon::binary
