/*
 * Implements reference counting, interface lookup, notification and named handlers for an object
 * that stands alone or lives under a controller. With a controller, QueryInterface, AddRef and
 * Release go to it; notifications and handler calls follow only if it answers for IVqAggregObject.
 * Alone, the object fetches its IID at the first AddRef, reports later references under it and
 * deletes itself at the last Release. Handlers refer to their names by index into HandlerNames, so
 * the two lists must stay in step.
 */
#include "framework/api/aggreg_object.h"

#include <algorithm>

#include "framework/api/framework_context.h"
#include "framework/api/log_format.h"
#include "framework/api/polish_text.h"
#include "framework/api/vq_api_intf.h"
#include "platform/message_boxes.h"

namespace framework {

// Each interface is asked for once and its reference given back at once. A reference kept here
// would let a controller that owns this object keep itself alive.
TVqAggregObject::TVqAggregObject(IUnknown* controller) : Controller(controller) {
  if (Controller == nullptr) return;
  if (Controller->QueryInterface(IID_IVqAggregObject,
                                 reinterpret_cast<void**>(&controller_aggreg_)) == S_OK) {
    controller_aggreg_->Release();
    ControllerAggregates = true;
  } else {
    controller_aggreg_ = nullptr;
  }
  if (Controller->QueryInterface(IID_IVqObjectInfo, reinterpret_cast<void**>(&controller_info_)) ==
      S_OK) {
    controller_info_->Release();
  } else {
    controller_info_ = nullptr;
  }
}

// Descendants must return a pointer already cast to the interface, not to the object: the caller
// turns this void pointer straight into an IUnknown.
void* TVqAggregObject::OwnInterface(const IID& iid) {
  if (SameGUID(iid, IID_IVqAggregObject) || SameGUID(iid, NoGUID)) {
    return static_cast<IVqAggregObject*>(this);
  }
  if (SameGUID(iid, IID_IVqObjectInfo)) return static_cast<IVqObjectInfo*>(this);
  return nullptr;
}

HRESULT TVqAggregObject::NonDelegatingQueryInterface(const IID& iid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = OwnInterface(iid);
  if (*object == nullptr) return E_NOINTERFACE;
  static_cast<IUnknown*>(*object)->AddRef();
  return S_OK;
}

// A controller answers for its own interfaces, so what this object adds is reached through
// NonDelegatingQueryInterface.
HRESULT TVqAggregObject::QueryInterface(const IID& iid, void** object) {
  if (Controller != nullptr) return Controller->QueryInterface(iid, object);
  return NonDelegatingQueryInterface(iid, object);
}

ULONG TVqAggregObject::AddRef() {
  return Controller != nullptr ? Controller->AddRef() : OwnAddRef();
}

ULONG TVqAggregObject::Release() {
  return Controller != nullptr ? Controller->Release() : OwnRelease();
}

ULONG TVqAggregObject::OwnAddRef() {
  const ULONG count = ++ref_count_;
  IVqAPI* api = VqAPI();
  if (api == nullptr) return count;
  // The first reference learns the IID the API is creating; later ones are counted under it.
  if (count == 1) {
    api->GetCreatingIID(&IID_);
  } else {
    api->InstanceAddRef(IID_);
  }
  // Without an IID the package is locked instead, once per reference: three references add three,
  // and OwnRelease takes them off one by one.
  if (framework::SameGUID(IID_, NoGUID)) {
    GUID package_id = NoGUID;
    GetPackageID(package_id);
    api->ChangePackageLock(package_id, +1);
  }
  return count;
}

ULONG TVqAggregObject::OwnRelease() {
  // The IID, the package and later the count are copied to locals, because the object may be gone
  // when they are used.
  const GUID iid = IID_;
  GUID package_id = NoGUID;
  GetPackageID(package_id);
  if (IVqAPI* api = VqAPI(); api != nullptr && GetRefCount() <= 1) {
    // Written before the count drops, while ClassName() can still be called on a living object.
    const Bstr line(ApiLogLine("Attempt to release aggregobject.", 25, "ClassName:", 10,
                               ClassName(), GuidToText(iid)));
    api->Log(line.get(), 1);
  }
  const ULONG count = --ref_count_;
  if (count == 0) delete this;
  // Reported after the destructor has run, so a package lock still holds while code of the
  // object's class is running.
  if (IVqAPI* api = VqAPI(); api != nullptr) {
    api->InstanceRelease(iid);
    if (framework::SameGUID(iid, NoGUID)) api->ChangePackageLock(package_id, -1);
  }
  return count;
}

IUnknown* TVqAggregObject::GetController() {
  return Controller != nullptr ? Controller : Identity();
}

void TVqAggregObject::GetIID(GUID* iid) {
  if (iid == nullptr) return;
  *iid = IID_;
  // Under a controller OwnAddRef never runs and IID_ stays NoGUID, so the controller's IID is
  // given when it can tell it.
  if (framework::SameGUID(IID_, NoGUID) && controller_info_ != nullptr) {
    controller_info_->GetIID(iid);
  }
}

int32_t TVqAggregObject::GetRefCount() {
  if (Controller == nullptr) return static_cast<int32_t>(ref_count_);
  if (controller_info_ != nullptr) return controller_info_->GetRefCount();
  // Without IVqObjectInfo the count is read from what Release returns: at 3 references, AddRef
  // makes 4 and Release returns 3.
  Controller->AddRef();
  return static_cast<int32_t>(Controller->Release());
}

HRESULT TVqAggregObject::AfterCreate() {
  return SafeCall([&] { DoAfterCreate(); });
}

HRESULT TVqAggregObject::ClassType(BSTR* class_name) {
  if (class_name == nullptr) return E_POINTER;
  *class_name = AllocBstr(ClassName());
  return S_OK;
}

void TVqAggregObject::DoNotify(int32_t code, IUnknown* param) {
  if (ControllerAggregates) CheckResult(controller_aggreg_->Notify(code, param));
}

// An aggregating controller gets the code directly, so a descendant's DoNotify is not run from
// here in that case.
HRESULT TVqAggregObject::Notify(int32_t code, IUnknown* param) {
  if (ControllerAggregates) return controller_aggreg_->Notify(code, param);
  return SafeCall([&] { DoNotify(code, param); });
}

// Expects the name in upper case, as it is stored, and gives -1 when the name or the handler is
// unknown.
int32_t TVqAggregObject::FindHandler(const std::string& upper_name,
                                     const TVqHandlerEvent& handler) const {
  if (HandlerNames == nullptr) return -1;
  const auto name = std::find(HandlerNames->begin(), HandlerNames->end(), upper_name);
  if (name == HandlerNames->end()) return -1;
  const auto name_index = static_cast<int32_t>(name - HandlerNames->begin());
  for (size_t i = 0; i < Handlers.size(); ++i) {
    const HandlerEntry& entry = Handlers[i];
    // Code and object together: the same method of two objects is two handlers.
    if (entry.NameIndex == name_index && entry.Handler.Code == handler.Code &&
        entry.Handler.Self == handler.Self) {
      return static_cast<int32_t>(i);
    }
  }
  return -1;
}

void TVqAggregObject::RegisterHandler(BSTR name, TVqHandlerEvent handler) {
  if (ControllerAggregates) {
    controller_aggreg_->RegisterHandler(name, handler);
    return;
  }
  // The length of a null BSTR is 0, so this covers null and empty names alike.
  if (SysStringLen(name) == 0 || handler.Code == nullptr) {
    if (platform::MessageBoxes* boxes = Framework().message_boxes) {
      boxes->ShowUtf8(0, "Niepoprawne parametry procedury \"RegisterHandler\"",
                      "Ostrzeżenie w VqAPI", platform::kMessageBoxOk);
    }
    return;
  }
  const std::string upper_name = PolishUpperCase(Bstr::BstrToUtf8(name));
  // Registering the same handler twice under one name has no effect, so it is called once.
  if (FindHandler(upper_name, handler) >= 0) return;
  if (HandlerNames == nullptr) HandlerNames = std::make_unique<std::vector<std::string>>();
  auto existing = std::find(HandlerNames->begin(), HandlerNames->end(), upper_name);
  if (existing == HandlerNames->end()) {
    HandlerNames->push_back(upper_name);
    // push_back may move the vector's storage, so the iterator is taken anew.
    existing = HandlerNames->end() - 1;
  }
  Handlers.push_back(HandlerEntry{static_cast<int32_t>(existing - HandlerNames->begin()), handler});
}

void TVqAggregObject::UnregisterHandler(BSTR name, TVqHandlerEvent handler) {
  if (ControllerAggregates) {
    controller_aggreg_->UnregisterHandler(name, handler);
    return;
  }
  const int32_t index = FindHandler(PolishUpperCase(Bstr::BstrToUtf8(name)), handler);
  // Only the handler goes. Its name stays in HandlerNames, since removing it would shift the
  // indexes held by other entries.
  if (index >= 0) Handlers.erase(Handlers.begin() + index);
}

// Gives 1 when no handler is found for the name, and 0 as soon as one handler says no; those after
// it are not called.
VqBool TVqAggregObject::CallHandlers(BSTR name) {
  if (ControllerAggregates) return controller_aggreg_->CallHandlers(name);
  if (HandlerNames == nullptr) return 1;
  const std::string upper_name = PolishUpperCase(Bstr::BstrToUtf8(name));
  const auto found = std::find(HandlerNames->begin(), HandlerNames->end(), upper_name);
  if (found == HandlerNames->end()) return 1;
  const auto name_index = static_cast<int32_t>(found - HandlerNames->begin());
  const Bstr handler_name(upper_name);
  // By index, on a copy of each entry: a handler may register or unregister handlers.
  for (size_t i = 0; i < Handlers.size(); ++i) {
    if (Handlers[i].NameIndex != name_index) continue;
    const TVqHandlerEvent handler = Handlers[i].Handler;
    VqBool ok = 1;
    // The handler gets the name in upper case, however the caller wrote it.
    handler.Code(handler.Self, handler_name.get(), &ok, this);
    if (ok == 0) return 0;
  }
  return 1;
}

}  // namespace framework
