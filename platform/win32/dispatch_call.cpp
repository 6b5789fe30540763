/*
 * Calls methods and properties of an automation object by name at run time. The DispatchVariant
 * constructors wrap values as VARIANTs, and InvokeByName resolves the name to a member number,
 * invokes it and returns either the answer or nullopt with the reason in `error`.
 */
#include "platform/win32/dispatch_call.h"

#include <utility>

#include "platform/win32/wide_text.h"

namespace platform {

DispatchVariant::DispatchVariant(const std::string& text) : DispatchVariant() {
  value_.vt = VT_BSTR;
  value_.bstrVal = SysAllocString(ToWide(text).c_str());
}

DispatchVariant::DispatchVariant(int32_t number) : DispatchVariant() {
  value_.vt = VT_I4;
  value_.lVal = number;
}

DispatchVariant::DispatchVariant(bool truth) : DispatchVariant() {
  value_.vt = VT_BOOL;
  value_.boolVal = truth ? VARIANT_TRUE : VARIANT_FALSE;
}

DispatchVariant::DispatchVariant(IDispatch* object) : DispatchVariant() {
  value_.vt = VT_DISPATCH;
  value_.pdispVal = object;
  // The variant holds a reference of its own, so the caller's reference stays the caller's.
  if (object != nullptr) object->AddRef();
}

DispatchVariant::DispatchVariant(DispatchVariant&& other) noexcept : DispatchVariant() {
  // `other` receives the fresh value made by the default constructor, so the two never own the
  // same string or object.
  std::swap(value_, other.value_);
}

std::string HresultText(HRESULT result) {
  // The result takes ten characters and a terminator, as in "0x80070005".
  char text[16];
  wsprintfA(text, "0x%08lX", static_cast<unsigned long>(result));
  return text;
}

std::optional<DispatchVariant> InvokeByName(IDispatch* object, const std::string& name, WORD flags,
                                            std::vector<DispatchVariant> arguments,
                                            std::string& error) {
  std::wstring wide_name = ToWide(name);
  LPOLESTR names[] = {wide_name.data()};
  DISPID member = 0;
  HRESULT result = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &member);
  if (FAILED(result)) {
    error = "the object has no member " + name;
    return std::nullopt;
  }
  // IDispatch takes the arguments last to first.
  std::vector<VARIANT> reversed;
  // These are shallow copies: `arguments` still owns the strings and objects and has to outlive
  // the Invoke call.
  for (auto argument = arguments.rbegin(); argument != arguments.rend(); ++argument) {
    reversed.push_back(**argument);
  }
  DISPID named_put = DISPID_PROPERTYPUT;
  DISPPARAMS parameters{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  // A property put has to label its new value with DISPID_PROPERTYPUT. The one named argument is
  // the first in the reversed array, so the new value is the last one the caller passed.
  if (flags == DISPATCH_PROPERTYPUT) {
    parameters.rgdispidNamedArgs = &named_put;
    parameters.cNamedArgs = 1;
  }
  DispatchVariant answer;
  EXCEPINFO exception{};
  result = object->Invoke(member, IID_NULL, LOCALE_USER_DEFAULT, flags, &parameters, answer.get(),
                          &exception, nullptr);
  if (FAILED(result)) {
    // The exception's own code is preferred to the result, which may say only that an exception
    // occurred; a description replaces both.
    std::string reason = HresultText(exception.scode != 0 ? exception.scode : result);
    if (exception.bstrDescription != nullptr) reason = ToAnsi(exception.bstrDescription);
    error = name + " failed: " + reason;
  }
  // The caller of Invoke owns these strings, so they are freed on success and failure alike;
  // SysFreeString ignores null.
  SysFreeString(exception.bstrSource);
  SysFreeString(exception.bstrDescription);
  SysFreeString(exception.bstrHelpFile);
  if (FAILED(result)) return std::nullopt;
  return answer;
}

}  // namespace platform
