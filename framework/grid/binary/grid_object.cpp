/*
 * Makes grid forms, tracks those on screen and serves the menus' strings through the repository. A
 * form made by NewWindow holds a reference to this unit and lists itself here while it is shown.
 * The list holds plain pointers under a mutex, since forms may run on several threads, and
 * failures inside SafeCall come back as an HRESULT.
 */
#include "framework/grid/binary/grid_object.h"

#include <algorithm>
#include <string>

#include "framework/grid/binary/grid_window_object.h"

namespace framework::grid::binary {

TVqGridObject::TVqGridObject() : VqImplements(nullptr) {}

void* TVqGridObject::OwnInterface(const IID& iid) {
  if (SameGUID(iid, IID_IVqGrid)) return static_cast<IVqGrid*>(this);
  return TVqAggregObject::OwnInterface(iid);
}

void TVqGridObject::AddShownWindow(IVqGridWindow* window) {
  const std::lock_guard lock(shown_mutex_);
  shown_.push_back(window);
}

void TVqGridObject::RemoveShownWindow(IVqGridWindow* window) {
  const std::lock_guard lock(shown_mutex_);
  std::erase(shown_, window);
}

HRESULT TVqGridObject::NewWindow(IVqGridWindow** window) {
  if (window == nullptr) return E_POINTER;
  *window = nullptr;
  // The form's counted reference keeps the unit, and so the repository its menus read, alive as
  // long as the form.
  return SafeCall(
      [&] { *window = MakeVqObject<TVqGridWindowObject>(ComPtr<TVqGridObject>(this)).Detach(); });
}

HRESULT TVqGridObject::GetWindowCount(int32_t* count) {
  if (count == nullptr) return E_POINTER;
  const std::lock_guard lock(shown_mutex_);
  *count = static_cast<int32_t>(shown_.size());
  return S_OK;
}

HRESULT TVqGridObject::GetWindow(int32_t index, IVqGridWindow** window) {
  if (window == nullptr) return E_POINTER;
  *window = nullptr;
  return SafeCall([&] {
    // Held until AddRef is done, so a form closing on another thread cannot leave the list between
    // the lookup and the new reference.
    const std::lock_guard lock(shown_mutex_);
    if (index < 0 || index >= static_cast<int32_t>(shown_.size())) {
      throw VqError("No grid form " + std::to_string(index) + " on screen");
    }
    *window = shown_[index];
    (*window)->AddRef();
  });
}

HRESULT TVqGridObject::SetTranslation(BSTR name, BSTR text) {
  return SafeCall(
      [&] { repository_.SetTranslation(Bstr::BstrToUtf8(name), Bstr::BstrToUtf8(text)); });
}

HRESULT TVqGridObject::LoadResString(BSTR name, BSTR* text) {
  if (text == nullptr) return E_POINTER;
  *text = nullptr;
  return SafeCall([&] {
    const std::string wanted = Bstr::BstrToUtf8(name);
    const TResString* res = repository_.FindResString(wanted);
    if (res == nullptr) throw VqError("No registered product offers the string " + wanted);
    *text = AllocBstr(repository_.LoadResString(*res));
  });
}

}  // namespace framework::grid::binary
