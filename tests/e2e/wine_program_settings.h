#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace qex::e2e {

// One value of Wine's per-program settings: in the program's key itself, or in a subkey of it.
struct WineSetting {
  std::string subkey;
  std::string name;
  std::string value;
};

// The Windows version Wine shows the program alone ("win10", "nt40").
inline WineSetting WineWindowsVersion(const char* version) { return {"", "Version", version}; }

// A system library the program alone does not load (an empty load order).
inline WineSetting WineLibraryOff(const char* library) { return {"DllOverrides", library, ""}; }

// Wine's per-program settings (HKEY_CURRENT_USER\Software\Wine\AppDefaults\<program>.exe) with
// one value set for a test, removed again with the program's key.
class WineProgramSettings {
 public:
  WineProgramSettings(const std::string& program, const WineSetting& setting)
      : program_key_("Software\\Wine\\AppDefaults\\" + program + ".exe"),
        setting_key_(setting.subkey.empty() ? program_key_ : program_key_ + "\\" + setting.subkey) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, setting_key_.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                        &key, nullptr) != ERROR_SUCCESS) {
      ADD_FAILURE() << "cannot create " << setting_key_;
      return;
    }
    if (RegSetValueExA(key, setting.name.c_str(), 0, REG_SZ,
                       reinterpret_cast<const BYTE*>(setting.value.c_str()),
                       static_cast<DWORD>(setting.value.size() + 1)) != ERROR_SUCCESS) {
      ADD_FAILURE() << "cannot set " << setting_key_ << "\\" << setting.name;
    }
    RegCloseKey(key);
  }
  WineProgramSettings(const WineProgramSettings&) = delete;
  WineProgramSettings& operator=(const WineProgramSettings&) = delete;
  ~WineProgramSettings() {
    if (setting_key_ != program_key_) RegDeleteKeyA(HKEY_CURRENT_USER, setting_key_.c_str());
    RegDeleteKeyA(HKEY_CURRENT_USER, program_key_.c_str());
  }

 private:
  std::string program_key_;
  std::string setting_key_;
};

}  // namespace qex::e2e
