/*
 * Keeps one error text per thread between a failed call and its caller: in COM's error object on
 * Windows, in a thread-local BSTR elsewhere.
 */
#include "framework/api/com_types.h"

#ifdef _WIN32

void VqSetErrorText(const OLECHAR* text, UINT length) {
  ICreateErrorInfo* creator = nullptr;
  if (FAILED(CreateErrorInfo(&creator))) return;
  BSTR description = SysAllocStringLen(text, length);
  creator->SetDescription(description);
  SysFreeString(description);
  IErrorInfo* info = nullptr;
  if (SUCCEEDED(creator->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)))) {
    SetErrorInfo(0, info);
    // SetErrorInfo holds a reference of its own.
    info->Release();
  }
  creator->Release();
}

BSTR VqTakeErrorText() {
  IErrorInfo* info = nullptr;
  // S_FALSE means no error object, and SUCCEEDED would let it pass.
  if (GetErrorInfo(0, &info) != S_OK || info == nullptr) return nullptr;
  BSTR description = nullptr;
  if (FAILED(info->GetDescription(&description))) description = nullptr;
  info->Release();
  return description;
}

#else

namespace {

// The calling thread's error slot, as COM keeps one per thread.
struct ThreadErrorText {
  BSTR text = nullptr;
  ~ThreadErrorText() { SysFreeString(text); }
};

thread_local ThreadErrorText error_text;

}  // namespace

void VqSetErrorText(const OLECHAR* text, UINT length) {
  SysFreeString(error_text.text);
  error_text.text = SysAllocStringLen(text, length);
}

BSTR VqTakeErrorText() {
  BSTR result = error_text.text;
  // The caller now owns the BSTR; left here, the next set or the thread's end would free it again.
  error_text.text = nullptr;
  return result;
}

#endif
