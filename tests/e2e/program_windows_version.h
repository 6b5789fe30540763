#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace qex::e2e {

// The Windows version Wine shows one program alone (its per-program settings,
// HKEY_CURRENT_USER\Software\Wine\AppDefaults\<program>.exe), set for a test and removed again.
class ProgramWindowsVersion {
 public:
  ProgramWindowsVersion(const std::string& program, const char* version)
      : key_(std::string("Software\\Wine\\AppDefaults\\") + program + ".exe") {
    HKEY handle = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, key_.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle,
                        nullptr) != ERROR_SUCCESS) {
      ADD_FAILURE() << "cannot create " << key_;
      return;
    }
    RegSetValueExA(handle, "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(version),
                   static_cast<DWORD>(std::string(version).size() + 1));
    RegCloseKey(handle);
  }
  ProgramWindowsVersion(const ProgramWindowsVersion&) = delete;
  ProgramWindowsVersion& operator=(const ProgramWindowsVersion&) = delete;
  ~ProgramWindowsVersion() { RegDeleteKeyA(HKEY_CURRENT_USER, key_.c_str()); }

 private:
  std::string key_;
};

}  // namespace qex::e2e
