// A stand-in for the Shockwave Flash control. Created by a container, it activates in place as
// a child window of the container's window and appends what it is asked to the record file
// named by the environment variable QEX_TEST_FLASH_RECORD, one line each: "site", "active
// <width>x<height>", "movie <path>", "loop <0|1>", "click", "play", "stop", "closed". It reports
// its movie as wholly loaded. Its window is green while it plays.
#include <ole2.h>
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>

#include "tests/com_support/static_class_factory.h"

namespace {

// GetIDsOfNames hands out these numbers and Invoke switches on them, so a container may look a
// name up or call by number directly.
constexpr DISPID kMovieProperty = 102;
constexpr DISPID kLoopProperty = 106;
constexpr DISPID kPercentLoadedMethod = 1001;
constexpr DISPID kPlayMethod = 1002;
constexpr DISPID kStopMethod = 1003;
constexpr char kWindowClass[] = "QexTestFlashMovie";

// This library's module.
HMODULE ModuleOfTestFlash() {
  // The function's own address identifies the library that contains it. The reference count is
  // left unchanged, so no FreeLibrary is owed for the handle.
  HMODULE module = nullptr;
  GetModuleHandleExA(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCSTR>(&ModuleOfTestFlash), &module);
  return module;
}

// The file is opened for appending and closed again for each line, so a line is out of this
// process's buffers when Record returns. Without the variable, or when the file can't be opened,
// the line is dropped silently.
void Record(const std::string& line) {
  char path[MAX_PATH] = {};
  if (GetEnvironmentVariableA("QEX_TEST_FLASH_RECORD", path, MAX_PATH) == 0) return;
  if (FILE* file = std::fopen(path, "a")) {
    std::fprintf(file, "%s\n", line.c_str());
    std::fclose(file);
  }
}

// Paints and reports clicks without access to the control object: the playing state reaches it
// through the window's user data, which Invoke sets.
LRESULT CALLBACK MovieWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // The button flag is required as well, so a button message sent with an empty wparam leaves no
  // "click" line.
  if (message == WM_LBUTTONDOWN && (wparam & MK_LBUTTON) != 0) Record("click");
  if (message == WM_ERASEBKGND) {
    RECT client{};
    GetClientRect(window, &client);
    // User data starts at zero, so a new window is red until Play stores 1; Stop stores 0 and
    // makes it red again.
    const bool playing = GetWindowLongPtrA(window, GWLP_USERDATA) != 0;
    HBRUSH brush = CreateSolidBrush(playing ? RGB(0, 160, 0) : RGB(160, 0, 0));
    FillRect(reinterpret_cast<HDC>(wparam), &client, brush);
    DeleteObject(brush);
    // A nonzero result tells Windows that the background is done, which is needed because the
    // window class has no brush.
    return 1;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

// One object behind three interfaces, with a single reference count. It moves from having a site,
// to an in-place window made by DoVerb, to none again after InPlaceDeactivate or Close; Invoke
// works in any of these states and touches the window only when there is one.
class TestFlashControl final : public IOleObject, public IOleInPlaceObject, public IDispatch {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    // All three bases derive from IUnknown. COM compares objects by their IUnknown pointer, so
    // that request must give the same base every time, here IOleObject.
    if (iid == IID_IUnknown || iid == IID_IOleObject) {
      *out = static_cast<IOleObject*>(this);
    } else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceObject) {
      *out = static_cast<IOleInPlaceObject*>(this);
    } else if (iid == IID_IDispatch) {
      *out = static_cast<IDispatch*>(this);
    } else {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    // The count is copied first because the object is gone once the unique_ptr leaves its scope;
    // no member may be read after that.
    const ULONG left = --references_;
    if (left == 0) std::unique_ptr<TestFlashControl> gone(this);
    return left;
  }

  // IOleObject
  HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* site) override {
    // The control holds a reference on its site and has no destructor that gives it back, so the
    // container ends the relation with SetClientSite(nullptr). That call releases the old site and
    // records nothing.
    if (site_ != nullptr) site_->Release();
    site_ = site;
    if (site_ != nullptr) {
      site_->AddRef();
      Record("site");
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** site) override {
    *site = site_;
    // The caller receives a reference of its own to release. With no site set, the result is null
    // and still S_OK.
    if (site_ != nullptr) site_->AddRef();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Close(DWORD) override {
    // The window is destroyed before "closed" is written, so a reader that sees the line knows the
    // window is gone. The save option is ignored.
    InPlaceDeactivate();
    Record("closed");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DoVerb(LONG verb, LPMSG, IOleClientSite* site, LONG, HWND parent,
                                   LPCRECT bounds) override {
    if (verb != OLEIVERB_INPLACEACTIVATE && verb != OLEIVERB_SHOW) return OLEOBJ_E_NOVERBS;
    // A second activation succeeds without another window or "active" line.
    if (window_ != nullptr) return S_OK;
    IOleInPlaceSite* in_place = nullptr;
    // The site passed with the verb is used here, not the one kept by SetClientSite; without an
    // in-place site there is no activation.
    if (site == nullptr ||
        FAILED(site->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&in_place)))) {
      return E_UNEXPECTED;
    }
    HWND site_window = nullptr;
    // If the site gives no window, site_window stays null and the parent argument becomes the
    // parent below.
    in_place->GetWindow(&site_window);
    // The site is told before the window exists, and its answer is not looked at. The in-place
    // interface isn't kept, so it is released at once.
    in_place->OnInPlaceActivate();
    in_place->Release();
    window_ =
        CreateWindowExA(0, kWindowClass, "", WS_CHILD | WS_VISIBLE, bounds->left, bounds->top,
                        bounds->right - bounds->left, bounds->bottom - bounds->top,
                        site_window ? site_window : parent, nullptr, ModuleOfTestFlash(), nullptr);
    // Bounds of left 10, top 20, right 330, bottom 260 give "active 320x240".
    Record("active " + std::to_string(bounds->right - bounds->left) + "x" +
           std::to_string(bounds->bottom - bounds->top));
    return window_ != nullptr ? S_OK : E_FAIL;
  }
  HRESULT STDMETHODCALLTYPE EnumVerbs(IEnumOLEVERB**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Update() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE IsUpToDate() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetUserClassID(CLSID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetUserType(DWORD, LPOLESTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Advise(IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Unadvise(DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD, DWORD* status) override {
    *status = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

  // IOleInPlaceObject
  HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
    *window = window_;
    // Fails before activation and after deactivation, when there is no window to name.
    return window_ != nullptr ? S_OK : E_FAIL;
  }
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE InPlaceDeactivate() override {
    if (window_ != nullptr) DestroyWindow(window_);
    // Clearing the handle makes a repeated call, such as Close after a deactivation, do nothing,
    // and lets DoVerb create a new window later.
    window_ = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE UIDeactivate() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SetObjectRects(LPCRECT bounds, LPCRECT) override {
    // Recorded even when there is no window to move. Position and size are both written, for
    // example "placed 10,20 320x240"; the clipping rectangle is ignored.
    Record("placed " + std::to_string(bounds->left) + "," + std::to_string(bounds->top) + " " +
           std::to_string(bounds->right - bounds->left) + "x" +
           std::to_string(bounds->bottom - bounds->top));
    if (window_ != nullptr) {
      MoveWindow(window_, bounds->left, bounds->top, bounds->right - bounds->left,
                 bounds->bottom - bounds->top, TRUE);
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ReactivateAndUndo() override { return E_NOTIMPL; }

  // IDispatch: the movie and loop properties, PercentLoaded, Play and Stop.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                          DISPID* ids) override {
    static constexpr std::pair<const wchar_t*, DISPID> kNames[] = {
        {L"PercentLoaded", kPercentLoadedMethod},
        {L"Play", kPlayMethod},
        {L"Stop", kStopMethod},
        {L"Movie", kMovieProperty},
        {L"Loop", kLoopProperty}};
    // Stops at the first unknown name, leaving the ids after it unset. Argument names aren't in
    // the table, so a request that includes one fails too.
    for (UINT i = 0; i < count; ++i) {
      ids[i] = DISPID_UNKNOWN;
      for (const auto& [name, id] : kNames) {
        // Letter case is ignored: "movie" and "Movie" both give 102.
        if (lstrcmpiW(names[i], name) == 0) ids[i] = id;
      }
      if (ids[i] == DISPID_UNKNOWN) return DISP_E_UNKNOWNNAME;
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* parameters,
                                   VARIANT* result, EXCEPINFO*, UINT*) override {
    // The call flags are not examined, so the id alone decides what happens. Reading Movie or
    // Loop, which brings no argument, therefore ends in DISP_E_TYPEMISMATCH.
    VARIANT value;
    VariantInit(&value);
    const bool has_value = parameters != nullptr && parameters->cArgs == 1;
    switch (id) {
      case kMovieProperty:
        // The conversion writes to the local variant and leaves the caller's argument as it was.
        if (!has_value || FAILED(VariantChangeType(&value, &parameters->rgvarg[0], 0, VT_BSTR))) {
          return DISP_E_TYPEMISMATCH;
        }
        Record("movie " + Narrow(value.bstrVal));
        // The converted string belongs to the local variant and must be freed; the Boolean of the
        // loop case owns no memory.
        VariantClear(&value);
        return S_OK;
      case kLoopProperty:
        if (!has_value || FAILED(VariantChangeType(&value, &parameters->rgvarg[0], 0, VT_BOOL))) {
          return DISP_E_TYPEMISMATCH;
        }
        // VARIANT_TRUE is -1, not 1, so the test is against VARIANT_FALSE. A numeric argument of 1
        // converts to true and gives "loop 1".
        Record(value.boolVal != VARIANT_FALSE ? "loop 1" : "loop 0");
        return S_OK;
      case kPercentLoadedMethod:
        // A caller that doesn't want the value may pass null.
        if (result != nullptr) {
          VariantInit(result);
          result->vt = VT_I4;
          result->lVal = 100;
        }
        return S_OK;
      case kPlayMethod:
      case kStopMethod:
        Record(id == kPlayMethod ? "play" : "stop");
        if (window_ != nullptr) {
          SetWindowLongPtrA(window_, GWLP_USERDATA, id == kPlayMethod ? 1 : 0);
          // Asking for the background to be erased is what brings WM_ERASEBKGND and the new
          // colour.
          InvalidateRect(window_, nullptr, TRUE);
        }
        return S_OK;
      default:
        return DISP_E_MEMBERNOTFOUND;
    }
  }

 private:
  static std::string Narrow(const wchar_t* text) {
    char narrow[MAX_PATH * 2] = {};
    // The length -1 converts the terminator too, so the result can be used as a C string. It is in
    // the system's ANSI code page, in which some characters may have no equivalent.
    WideCharToMultiByte(CP_ACP, 0, text, -1, narrow, sizeof(narrow), nullptr, nullptr);
    return narrow;
  }

  // Starts at one for the creator, which must call Release when it is done, as MakeFlashControl
  // does.
  ULONG references_ = 1;
  IOleClientSite* site_ = nullptr;
  HWND window_ = nullptr;
};

// Every creation makes a control of its own.
HRESULT MakeFlashControl(REFIID iid, void** out) {
  // From here the reference count owns the control. QueryInterface adds the caller's reference and
  // Release drops the creator's; if the interface is refused, that Release deletes the control.
  TestFlashControl* control = std::make_unique<TestFlashControl>().release();
  const HRESULT result = control->QueryInterface(iid, out);
  control->Release();
  return result;
}

qex::test_com::StaticClassFactory flash_factory(&MakeFlashControl);

}  // namespace

// Registers the window class when the library is loaded, so it exists before a control can be
// activated. The class belongs to this module, which is why DoVerb passes ModuleOfTestFlash and
// not the program's module.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    WNDCLASSA window_class{};
    window_class.lpfnWndProc = MovieWindowProc;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursor(nullptr, IDC_ARROW);
    window_class.lpszClassName = kWindowClass;
    RegisterClassA(&window_class);
  }
  return TRUE;
}

// The class id is ignored: whichever one the library is registered under, the caller gets this
// factory.
extern "C" __declspec(dllexport) HRESULT WINAPI
    DllGetClassObject(REFCLSID, REFIID iid, void** out) {
  return flash_factory.QueryInterface(iid, out);
}

// Refusing to unload keeps the window procedure and the static factory in memory when COM frees
// unused libraries.
extern "C" __declspec(dllexport) HRESULT WINAPI DllCanUnloadNow() { return S_FALSE; }
