#pragma once

// The binary interface that the console program shares with its module libraries: COM's
// GUID, IUnknown, HRESULT and BSTR, and the shared task allocator. On Windows these are the
// system's own; the native build defines the same layout so the portable code and its tests
// build on any host.

#include <cstdint>

#ifdef _WIN32
#include <objbase.h>
#include <oleauto.h>

#define VQ_STDCALL __stdcall

#else

#include <cstdlib>
#include <cstring>

#define VQ_STDCALL

using HRESULT = int32_t;
using ULONG = uint32_t;
using UINT = uint32_t;
using OLECHAR = char16_t;
using BSTR = OLECHAR*;

struct GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];
};
using IID = GUID;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001);
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E);

struct IUnknown {
  virtual HRESULT VQ_STDCALL QueryInterface(const IID& iid, void** object) = 0;
  virtual ULONG VQ_STDCALL AddRef() = 0;
  virtual ULONG VQ_STDCALL Release() = 0;
};

// A BSTR: the UTF-16 text preceded by its length in bytes, ended by a zero character.
inline BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
  auto* block = static_cast<char*>(std::malloc(sizeof(uint32_t) + (length + 1) * sizeof(OLECHAR)));
  if (block == nullptr) return nullptr;
  const uint32_t bytes = length * sizeof(OLECHAR);
  std::memcpy(block, &bytes, sizeof bytes);
  BSTR result = reinterpret_cast<BSTR>(block + sizeof(uint32_t));
  if (text != nullptr) std::memcpy(result, text, length * sizeof(OLECHAR));
  result[length] = 0;
  return result;
}
inline void SysFreeString(BSTR text) {
  if (text != nullptr) std::free(reinterpret_cast<char*>(text) - sizeof(uint32_t));
}
inline UINT SysStringLen(BSTR text) {
  if (text == nullptr) return 0;
  uint32_t bytes = 0;
  std::memcpy(&bytes, reinterpret_cast<char*>(text) - sizeof(uint32_t), sizeof bytes);
  return bytes / sizeof(OLECHAR);
}
inline void* CoTaskMemAlloc(size_t size) { return std::malloc(size); }
inline void CoTaskMemFree(void* block) { std::free(block); }

#endif

inline constexpr HRESULT kVqPendingError = E_NOTIMPL;

// Sets the calling thread's error text, which the caller of a failed interface call reads
// with VqTakeErrorText; COM's error object on Windows.
void VqSetErrorText(const OLECHAR* text, UINT length);
// Takes the calling thread's error text (nullptr when none) and clears it.
[[nodiscard]] BSTR VqTakeErrorText();
