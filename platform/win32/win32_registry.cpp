/*
 * Opens, creates and deletes registry keys by root and path, and hands out an opened key as an
 * object that closes its handle when destroyed. Reading, writing and listing go through that
 * object. Deletion by path and deletion of a subkey meet in one helper, which picks the API at run
 * time. Windows error codes are passed back as they come, and output parameters are written only
 * on success.
 */
#include "platform/win32/win32_registry.h"

#include <windows.h>

#include <vector>

#include "platform/win32/buffer_text.h"

namespace platform {
namespace {

HKEY RootHandle(RootKey root) {
  switch (root) {
    case RootKey::kClassesRoot:
      return HKEY_CLASSES_ROOT;
    case RootKey::kCurrentUser:
      return HKEY_CURRENT_USER;
    case RootKey::kLocalMachine:
      return HKEY_LOCAL_MACHINE;
    case RootKey::kUsers:
      return HKEY_USERS;
    case RootKey::kCurrentConfig:
      return HKEY_CURRENT_CONFIG;
  }
  // Reached by a value that none of the cases lists.
  return nullptr;
}

using RegDeleteKeyExAFunction = LONG(WINAPI*)(HKEY, LPCSTR, REGSAM, DWORD);

// RegDeleteKeyExA exists from Windows XP x64 and Vista on; older systems have one view only.
uint32_t DeleteKeyIn(HKEY parent, const std::string& name, uint32_t view) {
  // The import of the other registry calls keeps advapi32 loaded, so its handle is found without
  // loading it. A `view` of 0 means the process's own view.
  auto delete_key_ex = reinterpret_cast<RegDeleteKeyExAFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("advapi32.dll"), "RegDeleteKeyExA")));
  if (delete_key_ex != nullptr) return delete_key_ex(parent, name.c_str(), view, 0);
  return RegDeleteKeyA(parent, name.c_str());
}

// Reads the value or subkey name at a position. The length goes in as the buffer size with room
// for the terminator and comes back without it. A name that does not fit gives ERROR_MORE_DATA and
// leaves `name` as it was.
uint32_t NameAt(HKEY key, bool values, DWORD index, std::string& name) {
  char buffer[kRegistryNameBufferSize];
  DWORD length = kRegistryNameBufferSize;
  LONG result =
      values ? RegEnumValueA(key, index, buffer, &length, nullptr, nullptr, nullptr, nullptr)
             : RegEnumKeyExA(key, index, buffer, &length, nullptr, nullptr, nullptr, nullptr);
  if (result == ERROR_SUCCESS) name = BufferText(buffer, length, sizeof buffer);
  return result;
}

class Win32RegistryKey : public RegistryKey {
 public:
  explicit Win32RegistryKey(HKEY key) : key_(key) {}
  // A copy would close the same handle a second time.
  Win32RegistryKey(const Win32RegistryKey&) = delete;
  Win32RegistryKey& operator=(const Win32RegistryKey&) = delete;
  ~Win32RegistryKey() override { RegCloseKey(key_); }

  uint32_t QueryValue(const std::string& name, RegistryValue& value) override {
    // The size can grow between the query and the read; ask again a few times.
    for (int attempt = 0; attempt < 4; ++attempt) {
      DWORD type = REG_NONE;
      DWORD size = 0;
      LONG result = RegQueryValueExA(key_, name.c_str(), nullptr, &type, nullptr, &size);
      if (result != ERROR_SUCCESS) return result;
      // The spare byte gives the read a real buffer even for a value of size 0. It is not counted
      // in `size`.
      std::vector<BYTE> buffer(size + 1);
      result = RegQueryValueExA(key_, name.c_str(), nullptr, &type, buffer.data(), &size);
      // If the value grows from 10 to 20 bytes between the calls, the read ends here and the next
      // attempt asks for the size afresh.
      if (result == ERROR_MORE_DATA) continue;
      if (result != ERROR_SUCCESS) return result;
      value.type = type;
      // `size` now holds what the read delivered, which can be less than the first answer. Zero
      // bytes, a text's terminator among them, stay in the data.
      value.data.assign(reinterpret_cast<const char*>(buffer.data()), size);
      return ERROR_SUCCESS;
    }
    return ERROR_MORE_DATA;
  }

  uint32_t SetValue(const std::string& name, uint32_t type, std::string_view data) override {
    return RegSetValueExA(key_, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(data.data()),
                          static_cast<DWORD>(data.size()));
  }

  uint32_t DeleteValue(const std::string& name) override {
    return RegDeleteValueA(key_, name.c_str());
  }

  uint32_t ValueNameAt(uint32_t index, std::string& name) override {
    return NameAt(key_, true, index, name);
  }

  uint32_t SubKeyNameAt(uint32_t index, std::string& name) override {
    return NameAt(key_, false, index, name);
  }

  uint32_t DeleteSubKey(const std::string& name, uint32_t view) override {
    return DeleteKeyIn(key_, name, view);
  }

 private:
  HKEY key_;
};

}  // namespace

uint32_t Win32Registry::OpenKey(RootKey root, const std::string& path, uint32_t access,
                                std::unique_ptr<RegistryKey>& key) {
  // The registry view travels as a bit in `access`. On success the new key is open before the one
  // `key` held is closed; on failure `key` keeps what it had.
  HKEY handle = nullptr;
  LONG result = RegOpenKeyExA(RootHandle(root), path.c_str(), 0, access, &handle);
  if (result == ERROR_SUCCESS) key = std::make_unique<Win32RegistryKey>(handle);
  return result;
}

uint32_t Win32Registry::CreateKey(RootKey root, const std::string& path, uint32_t access,
                                  std::unique_ptr<RegistryKey>& key) {
  HKEY handle = nullptr;
  // An existing key is opened and missing parents are created. The disposition is not asked for,
  // so a caller cannot tell a new key from an old one.
  LONG result = RegCreateKeyExA(RootHandle(root), path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                access, nullptr, &handle, nullptr);
  if (result == ERROR_SUCCESS) key = std::make_unique<Win32RegistryKey>(handle);
  return result;
}

uint32_t Win32Registry::DeleteKey(RootKey root, const std::string& path, uint32_t view) {
  return DeleteKeyIn(RootHandle(root), path, view);
}

}  // namespace platform
