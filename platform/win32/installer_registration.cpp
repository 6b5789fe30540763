/*
 * Packs a product code into the form used in registry key names, then looks for that name under
 * the machine, user and per-SID keys, in the 64-bit and the 32-bit registry view. The answer leans
 * towards true: a malformed code, an unreadable key list or a probe that fails for another reason
 * than a missing key all count as possibly known. Only when every probe reports its key missing is
 * the answer false.
 */
#include "platform/win32/installer_registration.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {
namespace {

// The product code as Windows Installer's keys name it: "{12345678-ABCD-...}" with the first
// three groups reversed and each byte's two digits of the last two swapped; nullopt for a text
// that is no braced GUID.
std::optional<std::string> PackedCode(const std::string& code) {
  // 38 characters are two braces, four separators and 32 digits; the fixed offsets below rely on
  // this length.
  if (code.size() != 38 || code.front() != '{' || code.back() != '}') return std::nullopt;
  const std::string digits = code.substr(1, 8) + code.substr(10, 4) + code.substr(15, 4) +
                             code.substr(20, 4) + code.substr(25, 12);
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return std::isxdigit(c) != 0; })) {
    return std::nullopt;
  }
  // Reverse iterators count from the end, so +24 starts at digit 7: "12345678" becomes "87654321",
  // and the next group "ABCD" becomes "DCBA".
  std::string packed(digits.rbegin() + 24, digits.rend());
  packed.append(digits.rbegin() + 20, digits.rbegin() + 24);
  packed.append(digits.rbegin() + 16, digits.rbegin() + 20);
  // From digit 16 on the bytes keep their order and only their two digits trade places: "89AB"
  // becomes "98BA".
  for (size_t i = 16; i < digits.size(); i += 2) {
    packed += digits[i + 1];
    packed += digits[i];
  }
  return packed;
}

enum class KeyAnswer { kMissing, kPresent, kUnsure };

KeyAnswer Probe(HKEY root, const std::string& path, REGSAM view) {
  HKEY key = nullptr;
  const LONG result = RegOpenKeyExA(root, path.c_str(), 0, KEY_READ | view, &key);
  if (result == ERROR_SUCCESS) {
    RegCloseKey(key);
    return KeyAnswer::kPresent;
  }
  // A refused access, for example, proves nothing about the key, so it must not pass for a missing
  // one.
  return result == ERROR_FILE_NOT_FOUND ? KeyAnswer::kMissing : KeyAnswer::kUnsure;
}

// The names of the subkeys (user SIDs), or nullopt when the key cannot be read for another
// reason than that it is missing.
std::optional<std::vector<std::string>> SubkeyNames(const std::string& path, REGSAM view) {
  std::vector<std::string> names;
  HKEY key = nullptr;
  const LONG opened = RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ | view, &key);
  // A missing parent key means no SIDs to look under: an empty list, which lets the caller go on,
  // unlike nullopt.
  if (opened == ERROR_FILE_NOT_FOUND) return names;
  if (opened != ERROR_SUCCESS) return std::nullopt;
  for (DWORD index = 0;; ++index) {
    char name[256];
    // RegEnumKeyExA overwrites size with the name's length, so it is set to the full capacity
    // again for each subkey.
    DWORD size = sizeof name;
    const LONG result = RegEnumKeyExA(key, index, name, &size, nullptr, nullptr, nullptr, nullptr);
    if (result == ERROR_NO_MORE_ITEMS) break;
    if (result != ERROR_SUCCESS) {
      RegCloseKey(key);
      return std::nullopt;
    }
    names.emplace_back(name, size);
  }
  RegCloseKey(key);
  return names;
}

}  // namespace

bool MayBeKnownToInstaller(const std::string& product_code) {
  const std::optional<std::string> packed = PackedCode(product_code);
  if (!packed) return true;
  const std::string installer = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer\\";
  for (REGSAM view : {REGSAM{KEY_WOW64_64KEY}, REGSAM{KEY_WOW64_32KEY}}) {
    std::vector<std::pair<HKEY, std::string>> keys = {
        {HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\Installer\\Products\\" + *packed},
        {HKEY_CURRENT_USER, "Software\\Microsoft\\Installer\\Products\\" + *packed}};
    for (const char* users : {"Managed", "UserData"}) {
      const std::optional<std::vector<std::string>> sids = SubkeyNames(installer + users, view);
      if (!sids) return true;
      const char* products =
          std::string_view(users) == "Managed" ? "\\Installer\\Products\\" : "\\Products\\";
      for (const std::string& sid : *sids) {
        keys.emplace_back(HKEY_LOCAL_MACHINE, installer + users + "\\" + sid + products + *packed);
      }
    }
    for (const auto& [root, path] : keys) {
      if (Probe(root, path, view) != KeyAnswer::kMissing) return true;
    }
  }
  return false;
}

}  // namespace platform
