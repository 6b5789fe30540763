#pragma once

#include <unknwn.h>
#include <windows.h>

#include <memory>
#include <utility>
#include <vector>

namespace qex::test_com {

// A COM object lives as long as its reference count: it is made here and deletes itself.
template <typename Object, typename... Arguments>
Object* NewComObject(Arguments&&... arguments) {
  return std::make_unique<Object>(std::forward<Arguments>(arguments)...).release();
}

// Makes an `Object` and answers its QueryInterface for `iid` (the creation of a class factory).
template <typename Object, typename... Arguments>
HRESULT AnswerNewObject(REFIID iid, void** answer, Arguments&&... arguments) {
  Object* object = NewComObject<Object>(std::forward<Arguments>(arguments)...);
  const HRESULT result = object->QueryInterface(iid, answer);
  object->Release();
  return result;
}

// The reference count of an object that answers `Interface` and the interfaces it derives from
// (`iids`); the object deletes itself at its last release.
template <typename Interface>
class CountedObject : public Interface {
 public:
  explicit CountedObject(std::vector<IID> iids) : iids_(std::move(iids)) {}
  CountedObject(const CountedObject&) = delete;
  CountedObject& operator=(const CountedObject&) = delete;
  virtual ~CountedObject() = default;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    for (const IID& answered : iids_) {
      if (iid == answered) {
        *object = static_cast<Interface*>(this);
        AddRef();
        return S_OK;
      }
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 private:
  std::vector<IID> iids_;
  ULONG references_ = 1;
};

}  // namespace qex::test_com
