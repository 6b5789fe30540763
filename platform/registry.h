#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/error_codes.h"

namespace platform {

// The predefined roots, numbered as the script numbers them.
enum class RootKey : uint32_t {
  kClassesRoot = 0,
  kCurrentUser = 1,
  kLocalMachine = 2,
  kUsers = 3,
  kCurrentConfig = 4,
};

// Value types, as Windows numbers them.
inline constexpr uint32_t kRegNone = 0;
inline constexpr uint32_t kRegSz = 1;
inline constexpr uint32_t kRegExpandSz = 2;
inline constexpr uint32_t kRegBinary = 3;
inline constexpr uint32_t kRegDword = 4;
inline constexpr uint32_t kRegMultiSz = 7;
inline constexpr uint32_t kRegQword = 11;

// Access bits of a key, as Windows defines them. The two view bits choose the 64-bit or the
// 32-bit registry of 64-bit Windows; without either a 32-bit process sees the 32-bit one.
inline constexpr uint32_t kKeyQueryValue = 0x0001;
inline constexpr uint32_t kKeySetValue = 0x0002;
inline constexpr uint32_t kKeyCreateSubKey = 0x0004;
inline constexpr uint32_t kKeyEnumerateSubKeys = 0x0008;
inline constexpr uint32_t kKeyRead = 0x20019;
inline constexpr uint32_t kKeyWrite = 0x20006;
inline constexpr uint32_t kKeyWow64_64Key = 0x0100;
inline constexpr uint32_t kKeyWow64_32Key = 0x0200;

// Windows error codes the registry alone reports (the shared ones are in error_codes.h).
inline constexpr uint32_t kErrorKeyDeleted = 1018;

// Names are enumerated into a buffer of this many characters, the terminating zero included:
// a name of this length or longer fails with kErrorMoreData.
inline constexpr uint32_t kRegistryNameBufferSize = 1024;

struct RegistryValue {
  uint32_t type = kRegNone;
  // The stored bytes as they are (texts with their terminating zero, when one was stored).
  std::string data;
};

// An open key; closed when destroyed. Every call returns a Windows error code (0 on success).
class RegistryKey {
 public:
  virtual ~RegistryKey() = default;

  // The value's type and bytes. An empty name is the key's default value.
  virtual uint32_t QueryValue(const std::string& name, RegistryValue& value) = 0;
  virtual uint32_t SetValue(const std::string& name, uint32_t type, std::string_view data) = 0;
  virtual uint32_t DeleteValue(const std::string& name) = 0;
  // The name of the index-th value or subkey in enumeration order; kErrorNoMoreItems past the end.
  virtual uint32_t ValueNameAt(uint32_t index, std::string& name) = 0;
  virtual uint32_t SubKeyNameAt(uint32_t index, std::string& name) = 0;
  // Deletes a subkey without subkeys of its own in the view given by `view` (0 or a view bit).
  virtual uint32_t DeleteSubKey(const std::string& name, uint32_t view) = 0;
};

// The registry. Paths are given without the root and without leading backslash. Every call
// returns a Windows error code (0 on success).
class Registry {
 public:
  virtual ~Registry() = default;

  // Opens an existing key with the access bits (view bits included).
  virtual uint32_t OpenKey(RootKey root, const std::string& path, uint32_t access,
                           std::unique_ptr<RegistryKey>& key) = 0;
  // Opens the key, creating it with every missing parent (non-volatile).
  virtual uint32_t CreateKey(RootKey root, const std::string& path, uint32_t access,
                             std::unique_ptr<RegistryKey>& key) = 0;
  // Deletes a key that has no subkeys, in the view given by `view` (0 or a view bit).
  virtual uint32_t DeleteKey(RootKey root, const std::string& path, uint32_t view) = 0;
};

}  // namespace platform
