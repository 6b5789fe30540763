#pragma once

// A list of texts handed across the binary interface (the API object's log). The program holds
// the lines as UTF-8; the interface gives each as a BSTR.

#include "framework/api/vq_guids.h"

namespace framework {

inline constexpr GUID IID_IVqStringList = {
    0xB77EF599, 0xFDD0, 0x432A, {0x85, 0xAA, 0xAE, 0x9B, 0x39, 0x5A, 0xD9, 0x37}};

struct IVqStringList : IUnknown {
  virtual int32_t VQ_STDCALL GetCount() = 0;
  // The line at `index` (0 is the first) as a new BSTR for the caller; an index outside the list
  // fails with the list's index error.
  virtual HRESULT VQ_STDCALL GetString(int32_t index, BSTR* text) = 0;
};

}  // namespace framework
