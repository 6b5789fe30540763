#pragma once

#include <ole2.h>
#include <windows.h>

#include <memory>

namespace qex {

// A small OLE container: one ActiveX control, created by its class, active in place in a
// window of ours. The container is the control's client site, in-place site and frame; it has
// no menus, no toolbars and no document window.
class OleControlHost {
 public:
  explicit OleControlHost(HWND parent);
  OleControlHost(const OleControlHost&) = delete;
  OleControlHost& operator=(const OleControlHost&) = delete;
  ~OleControlHost();

  // Creates the control and activates it in place over `bounds` (the parent's client
  // coordinates). False when the class cannot be had (not registered, or not a control).
  bool Create(const CLSID& control_class, const RECT& bounds);
  // Deactivates, closes and releases the control.
  void Free();
  bool Exists() const { return object_ != nullptr; }

  // The control's automation interface; nullptr without a control or when it has none.
  IDispatch* Dispatch() const { return dispatch_; }
  // The control's own window; nullptr while it has none.
  HWND ControlWindow() const;
  void Place(const RECT& bounds);

 private:
  class Site;

  bool ole_initialized_ = false;
  std::unique_ptr<Site> site_;
  IOleObject* object_ = nullptr;
  IOleInPlaceObject* in_place_ = nullptr;
  IDispatch* dispatch_ = nullptr;
};

}  // namespace qex
