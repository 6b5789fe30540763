/*
 * Hosts one in-process COM control inside a parent window. Create makes the object, gives it the
 * Site as its client site, activates it in place and then asks for two optional interfaces. Free
 * takes this down again, and both Create and the destructor begin with it. The current rectangle
 * is kept in the Site, where Create and Place write it and the control reads it back through
 * GetWindowContext.
 */
#include "setup/dialogs/controls/flash/win32/win32_ole_container.h"

namespace qex {

// The container's side of the control's conversation. It lives as long as its host, which
// takes the control's references back before it goes, so it counts no references itself.
class OleControlHost::Site final : public IOleClientSite,
                                   public IOleInPlaceSite,
                                   public IOleInPlaceFrame {
 public:
  explicit Site(HWND parent) : parent_(parent) {}
  // Must be set before a call that activates the control, since the control may ask for its window
  // context during that call.
  RECT bounds{};

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    // Each base class has its own vtable pointer, so the result is cast to the exact base asked
    // for. IOleWindow is reachable through two bases, and the in-place site is picked for it.
    // IUnknown is answered with the same pointer each time, as COM's identity rule demands.
    if (iid == IID_IUnknown || iid == IID_IOleClientSite) {
      *out = static_cast<IOleClientSite*>(this);
    } else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite) {
      *out = static_cast<IOleInPlaceSite*>(this);
    } else if (iid == IID_IOleInPlaceUIWindow || iid == IID_IOleInPlaceFrame) {
      *out = static_cast<IOleInPlaceFrame*>(this);
    } else {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  // IOleClientSite
  HRESULT STDMETHODCALLTYPE SaveObject() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker** moniker) override {
    *moniker = nullptr;
    return E_NOTIMPL;
  }
  // The out pointer is cleared before the failure is returned, so the caller is not left with a
  // stray value.
  HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** container) override {
    *container = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT STDMETHODCALLTYPE ShowObject() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override { return E_NOTIMPL; }

  // IOleWindow (of the in-place site and of the frame)
  HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
    *window = parent_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

  // IOleInPlaceSite
  HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnUIActivate() override { return S_OK; }
  // A null document window tells the control that the frame is also its document window. Position
  // and clip are the same rectangle, so the control may draw on its whole area and nowhere else.
  HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** doc,
                                             LPRECT position, LPRECT clip,
                                             LPOLEINPLACEFRAMEINFO info) override {
    *frame = this;
    *doc = nullptr;
    *position = bounds;
    *clip = bounds;
    info->fMDIApp = FALSE;
    info->hwndFrame = parent_;
    info->haccel = nullptr;
    info->cAccelEntries = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Scroll(SIZE) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE OnUIDeactivate(BOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE DiscardUndoState() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT) override { return S_OK; }

  // IOleInPlaceUIWindow and IOleInPlaceFrame: no borders, menus or status line.
  HRESULT STDMETHODCALLTYPE GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
  HRESULT STDMETHODCALLTYPE RequestBorderSpace(LPCBORDERWIDTHS) override {
    return INPLACE_E_NOTOOLSPACE;
  }
  HRESULT STDMETHODCALLTYPE SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override {
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE RemoveMenus(HMENU) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetStatusText(LPCOLESTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return S_OK; }
  // S_FALSE tells the control that the frame did not use the keystroke.
  HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

 private:
  HWND parent_;
};

// OleInitialize also succeeds with S_FALSE when the thread is already initialized, and that call
// too needs its own OleUninitialize, so success of either kind is remembered.
OleControlHost::OleControlHost(HWND parent)
    : ole_initialized_(SUCCEEDED(OleInitialize(nullptr))), site_(std::make_unique<Site>(parent)) {}

OleControlHost::~OleControlHost() {
  // The control is released while OLE is still up. The site is a member and goes after this body,
  // so it outlives the control's use of it.
  Free();
  if (ole_initialized_) OleUninitialize();
}

bool OleControlHost::Create(const CLSID& control_class, const RECT& bounds) {
  // A second Create replaces the control, and clears the interface pointers that the failure paths
  // below rely on being null.
  Free();
  if (FAILED(CoCreateInstance(control_class, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                              reinterpret_cast<void**>(&object_)))) {
    object_ = nullptr;
    return false;
  }
  site_->bounds = bounds;
  HWND parent = nullptr;
  // The handle is private to the Site, so it is fetched through the interface method.
  site_->GetWindow(&parent);
  // The client site has to be in place before the verb runs, because activation gets the in-place
  // site through it.
  object_->SetClientSite(site_.get());
  if (FAILED(object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site_.get(), 0, parent, &bounds))) {
    // Only object_ is set at this point, so Free closes and releases just that.
    Free();
    return false;
  }
  // Not fatal: without this interface the control still runs, but Place no longer moves it and
  // ControlWindow gives nullptr.
  if (FAILED(
          object_->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&in_place_)))) {
    in_place_ = nullptr;
  }
  if (FAILED(object_->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch_)))) {
    dispatch_ = nullptr;
  }
  return true;
}

// Each pointer is set to null once released, so a repeated call does nothing. The extra interfaces
// go first and the object itself last.
void OleControlHost::Free() {
  if (dispatch_ != nullptr) dispatch_->Release();
  dispatch_ = nullptr;
  if (in_place_ != nullptr) {
    in_place_->InPlaceDeactivate();
    in_place_->Release();
  }
  in_place_ = nullptr;
  if (object_ != nullptr) {
    object_->Close(OLECLOSE_NOSAVE);
    // Makes the control drop its pointer to the site, which keeps no count and would not survive
    // the host.
    object_->SetClientSite(nullptr);
    object_->Release();
  }
  object_ = nullptr;
}

HWND OleControlHost::ControlWindow() const {
  HWND window = nullptr;
  if (in_place_ == nullptr || FAILED(in_place_->GetWindow(&window))) return nullptr;
  return window;
}

void OleControlHost::Place(const RECT& bounds) {
  // Stored even when no in-place object exists.
  site_->bounds = bounds;
  if (in_place_ != nullptr) in_place_->SetObjectRects(&bounds, &bounds);
}

}  // namespace qex
