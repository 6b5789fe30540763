/*
 * Answers system queries from public fields, read anew at each call, so a changed field shows in
 * the next answer. The fields are independent of each other: setting one does not adjust related
 * ones, and a test has to keep the machine consistent itself.
 */
#pragma once

#include <map>
#include <set>

#include "platform/system_info.h"

namespace platform {

// A machine described by the test; by default 32-bit Windows 7 on a workstation.
class FakeSystemInfo : public SystemInfo {
 public:
  bool IsWow64() override { return wow64; }
  OsVersion Version() override { return version; }
  int ScreenDpi() override { return screen_dpi; }
  std::string SystemWow64Folder() override { return system_wow64_folder; }
  // Clearing the optional field makes this query answer nullopt, which stays distinct from a
  // stored 0.
  std::optional<int> ProductType() override { return product_type; }
  std::optional<int> NativeProcessorArchitecture() override { return processor_architecture; }
  std::optional<bool> DwmCompositionEnabled() override { return composition; }
  std::optional<Guid> CreateGuid() override { return guid; }
  // References to names in `environment` (any case) are replaced.
  std::optional<std::string> ExpandEnvironmentText(std::string_view text,
                                                   size_t max_bytes) override;
  // `environment` as "NAME=VALUE" entries.
  std::vector<std::string> EnvironmentBlock() override;
  bool IsWindowsNT() override { return windows_nt; }
  std::string ComputerName() override { return computer_name; }
  // The token's account is kept apart from `user_name`, so the two can name different users.
  std::string TokenAccountPart(bool user_part) override {
    return user_part ? token_user : token_domain;
  }
  std::string UserName() override { return user_name; }
  std::optional<bool> TokenElevated() override { return elevated; }
  bool TokenHasBuiltinGroup(uint32_t rid) override { return builtin_groups.contains(rid); }
  std::string SystemFolder() override { return system_folder; }
  // The file name must match the key exactly, letter case included. A missing entry gives nullopt,
  // while a stored 0 is returned as a value.
  std::optional<uint32_t> FirstTranslation(const std::string& file) override {
    auto it = translations.find(file);
    if (it == translations.end()) return std::nullopt;
    return it->second;
  }
  // An unknown language gives an empty name rather than a failure.
  std::string LanguageName(uint32_t language_id) override {
    auto it = language_names.find(language_id);
    return it == language_names.end() ? std::string() : it->second;
  }
  // Separate from `translations`: a file needs an entry in each map to have both a version and a
  // translation.
  std::optional<FileVersionWords> FileVersion(const std::string& file) override {
    auto it = file_versions.find(file);
    if (it == file_versions.end()) return std::nullopt;
    return it->second;
  }
  int DisplayBitsPerPixel() override { return bits_per_pixel; }
  MemoryStatus Memory() override { return memory; }
  int SystemMetric(int index) override {
    auto it = system_metrics.find(index);
    return it == system_metrics.end() ? 0 : it->second;
  }
  // The code appears in decimal, so 5 gives "System error 5." unless it is listed as having no
  // message.
  std::string SystemErrorMessage(uint32_t code) override {
    if (codes_without_message.contains(code)) return "";
    return "System error " + std::to_string(code) + ".";
  }

  bool wow64 = false;
  OsVersion version{6, 1};
  int screen_dpi = 96;
  // Stays empty when `wow64` is switched on; a test that needs the folder sets it too.
  std::string system_wow64_folder;
  std::optional<int> product_type = 1;
  std::optional<int> processor_architecture = 0;
  std::optional<bool> composition = true;
  // Entries are listed in key order, and keys that differ only in case are separate entries here.
  std::map<std::string, std::string> environment;
  // A fixed value keeps results repeatable, but repeated calls return the same identifier.
  std::optional<Guid> guid =
      Guid{0x12345678, 0xABCD, 0xEF01, {0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0x01}};
  bool windows_nt = true;
  // Codes the system has no message for.
  std::set<uint32_t> codes_without_message;
  std::string computer_name = "DESK";
  std::string token_user = "Ann";
  std::string token_domain = "OFFICE";
  std::string user_name = "Ann";
  std::optional<bool> elevated = true;
  // Relative ids of the built-in groups in the token.
  std::set<uint32_t> builtin_groups{544, 545};
  std::string system_folder = "C:\\WINDOWS\\system32";
  std::map<std::string, uint32_t> translations;
  std::map<uint32_t, std::string> language_names;
  std::map<std::string, FileVersionWords> file_versions;
  int bits_per_pixel = 32;
  // The shifts turn MiB into bytes: 4 GiB in total, 1 GiB available. The unsigned 64-bit literals
  // matter, as 4096 << 20 is 2^32 and does not fit 32 bits.
  MemoryStatus memory{.total_physical = 4096ull << 20, .available_physical = 1024ull << 20};
  // Metrics the test sets; every other one reads 0.
  std::map<int, int> system_metrics{{0, 1920}, {1, 1080}};
};

}  // namespace platform
