/*
 * Encrypts and decrypts byte strings with the Windows data protection functions, bound from
 * crypt32 on use. Both methods wrap the input in a blob, let the system allocate the output and
 * hand that to TakeBlob, which copies and releases it.
 */
#include "platform/win32/win32_data_protection.h"

#include <windows.h>

namespace platform {
namespace {

// The blobs and flags of the data protection API (wincrypt.h), declared here so that the
// functions are bound when first needed.
struct DataBlob {
  DWORD size;
  BYTE* data;
};
constexpr DWORD kProtectUiForbidden = 0x1;
constexpr DWORD kProtectLocalMachine = 0x4;

using CryptDataFunction = BOOL(WINAPI*)(DataBlob*, LPCWSTR, DataBlob*, void*, void*, DWORD,
                                        DataBlob*);
using CryptUnprotectFunction = BOOL(WINAPI*)(DataBlob*, LPWSTR*, DataBlob*, void*, void*, DWORD,
                                             DataBlob*);

// The output blob, freed as the system asks.
std::string TakeBlob(DataBlob& blob) {
  std::string bytes(reinterpret_cast<const char*>(blob.data), blob.size);
  // The system's buffer may hold clear text, so it is wiped after the copy and before LocalFree
  // gives it back.
  SecureZeroMemory(blob.data, blob.size);
  LocalFree(blob.data);
  return bytes;
}

DataBlob InputBlob(const std::string& bytes) {
  // The blob borrows the string's memory, so the string must outlive the call. The cast is needed
  // because the blob type has no const form; the functions only read their input.
  return DataBlob{static_cast<DWORD>(bytes.size()),
                  reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data()))};
}

}  // namespace

std::optional<std::string> Win32DataProtection::ProtectForMachine(const std::string& clear,
                                                                  uint32_t& error) {
  // An empty result with error still 0 means that the function could not be bound; otherwise error
  // holds the system's code.
  error = 0;
  auto protect = crypt32_.Get<CryptDataFunction>("CryptProtectData");
  if (protect == nullptr) return std::nullopt;
  DataBlob input = InputBlob(clear);
  DataBlob output{};
  // With the machine flag, any user on this computer can unprotect the result. The other flag
  // makes the call fail instead of showing a prompt.
  if (!protect(&input, L"", nullptr, nullptr, nullptr, kProtectUiForbidden | kProtectLocalMachine,
               &output)) {
    error = GetLastError();
    return std::nullopt;
  }
  return TakeBlob(output);
}

std::optional<std::string> Win32DataProtection::Unprotect(const std::string& protected_bytes,
                                                          uint32_t& error) {
  error = 0;
  auto unprotect = crypt32_.Get<CryptUnprotectFunction>("CryptUnprotectData");
  if (unprotect == nullptr) return std::nullopt;
  DataBlob input = InputBlob(protected_bytes);
  DataBlob output{};
  // No machine flag is needed, because the protected bytes record their own scope.
  if (!unprotect(&input, nullptr, nullptr, nullptr, nullptr, kProtectUiForbidden, &output)) {
    error = GetLastError();
    return std::nullopt;
  }
  return TakeBlob(output);
}

}  // namespace platform
