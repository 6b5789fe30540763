#pragma once

#include <unknwn.h>
#include <windows.h>

namespace qex::test_com {

// The class factory of a test COM server: one static object for the life of the library
// (counting its references would serve nothing) that makes a new object per creation.
// `make(iid, out)` makes the object and answers its QueryInterface for `iid`.
template <typename Make>
class StaticClassFactory final : public IClassFactory {
 public:
  explicit StaticClassFactory(Make make) : make_(make) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (iid != IID_IUnknown && iid != IID_IClassFactory) {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    *out = static_cast<IClassFactory*>(this);
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    *out = nullptr;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    return make_(iid, out);
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

 private:
  Make make_;
};

}  // namespace qex::test_com
