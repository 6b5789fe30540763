#pragma once

// C++ helpers on both sides of the binary interface: owned BSTRs, UTF-8 conversions, counted
// interface pointers, GUID texts, and the mapping of exceptions to failed results and back.

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "framework/api/com_types.h"

namespace framework {

// An error of the framework: a Polish text in UTF-8.
class VqError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Raised by an operation that is not built yet.
class VqPendingError : public VqError {
 public:
  using VqError::VqError;
  static VqPendingError For(const std::string& operation) {
    return VqPendingError(operation + ": not available yet");
  }
};

// UTF-16 text in the binary interface's character type.
using OleString = std::basic_string<OLECHAR>;
using OleStringView = std::basic_string_view<OLECHAR>;

OleString Utf8ToOle(std::string_view text);
std::string OleToUtf8(OleStringView text);

// An owned BSTR.
class Bstr {
 public:
  Bstr() = default;
  explicit Bstr(std::string_view utf8);
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  Bstr(Bstr&& other) noexcept : text_(std::exchange(other.text_, nullptr)) {}
  Bstr& operator=(Bstr&& other) noexcept {
    std::swap(text_, other.text_);
    return *this;
  }
  ~Bstr() { SysFreeString(text_); }

  static Bstr Attach(BSTR text) {
    Bstr result;
    result.text_ = text;
    return result;
  }
  BSTR get() const { return text_; }
  // Frees the text and gives the slot to an out argument.
  BSTR* Put() {
    SysFreeString(text_);
    text_ = nullptr;
    return &text_;
  }
  BSTR Detach() { return std::exchange(text_, nullptr); }
  std::string ToUtf8() const { return BstrToUtf8(text_); }

  static std::string BstrToUtf8(BSTR text);

 private:
  BSTR text_ = nullptr;
};

// A new BSTR for an out argument.
BSTR AllocBstr(std::string_view utf8);

// A counted interface reference.
template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(T* object) : object_(object) {  // NOLINT: takes a reference of its own
    if (object_ != nullptr) object_->AddRef();
  }
  ComPtr(const ComPtr& other) : ComPtr(other.object_) {}
  ComPtr(ComPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  ComPtr& operator=(ComPtr other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~ComPtr() { Reset(); }

  static ComPtr Attach(T* object) {
    ComPtr result;
    result.object_ = object;
    return result;
  }
  void Reset() {
    if (T* old = std::exchange(object_, nullptr)) old->Release();
  }
  T* Detach() { return std::exchange(object_, nullptr); }
  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }
  // Releases the reference and gives the slot to an out argument.
  T** Put() {
    Reset();
    return &object_;
  }

  // The object's interface `iid` (null when it has none).
  template <class U>
  ComPtr<U> As(const IID& iid) const {
    ComPtr<U> result;
    if (object_ != nullptr &&
        object_->QueryInterface(iid, reinterpret_cast<void**>(result.Put())) != S_OK) {
      result.Reset();
    }
    return result;
  }

 private:
  T* object_ = nullptr;
};

bool SameGUID(const GUID& a, const GUID& b);
// Registry form: braces, upper-case hexadecimal digits in groups of 8-4-4-4-12.
std::string GuidToText(const GUID& guid);

// Runs an interface operation: an exception becomes a failed result with its text in the
// thread's error slot, as no exception may cross the binary interface.
template <class F>
HRESULT SafeCall(F&& operation) noexcept {
  try {
    std::forward<F>(operation)();
    return S_OK;
  } catch (const VqPendingError& error) {
    OleString text = Utf8ToOle(error.what());
    VqSetErrorText(text.data(), static_cast<UINT>(text.size()));
    return kVqPendingError;
  } catch (const std::exception& error) {
    OleString text = Utf8ToOle(error.what());
    VqSetErrorText(text.data(), static_cast<UINT>(text.size()));
    return E_FAIL;
  } catch (...) {
    VqSetErrorText(nullptr, 0);
    return E_FAIL;
  }
}

// The caller's side: a failed result is raised again as VqError with the callee's text.
void CheckResult(HRESULT result);

}  // namespace framework
