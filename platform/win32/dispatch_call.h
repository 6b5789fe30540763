#pragma once

#include <windows.h>
// The automation declarations need windows.h first.
#include <oleauto.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A VARIANT that clears itself: an argument or the answer of a late-bound call.
class DispatchVariant {
 public:
  DispatchVariant() { VariantInit(&value_); }
  // An ANSI text.
  explicit DispatchVariant(const std::string& text);
  explicit DispatchVariant(int32_t number);
  explicit DispatchVariant(bool truth);
  // The object, which the VARIANT holds a reference of.
  explicit DispatchVariant(IDispatch* object);
  DispatchVariant(const DispatchVariant&) = delete;
  DispatchVariant& operator=(const DispatchVariant&) = delete;
  DispatchVariant(DispatchVariant&& other) noexcept;
  ~DispatchVariant() { VariantClear(&value_); }

  VARIANT* get() { return &value_; }
  const VARIANT& operator*() const { return value_; }

 private:
  VARIANT value_;
};

// "0x" and the eight hex digits of the result.
std::string HresultText(HRESULT result);

// Calls the member `name` of the object through IDispatch with the arguments in their order
// (`flags`: DISPATCH_METHOD, DISPATCH_PROPERTYGET, DISPATCH_PROPERTYPUT, ...). nullopt when the
// object has no such member or the call fails; `error` then says so ("the object has no member
// X", "X failed: <the object's description or the result>").
std::optional<DispatchVariant> InvokeByName(IDispatch* object, const std::string& name, WORD flags,
                                            std::vector<DispatchVariant> arguments,
                                            std::string& error);

}  // namespace platform
