#pragma once

#include <map>

#include "platform/system_info.h"

namespace platform {

// A machine described by the test; by default 32-bit Windows 7 on a workstation.
class FakeSystemInfo : public SystemInfo {
 public:
  bool IsWow64() override { return wow64; }
  OsVersion Version() override { return version; }
  int ScreenDpi() override { return screen_dpi; }
  std::string SystemWow64Folder() override { return system_wow64_folder; }
  std::optional<int> ProductType() override { return product_type; }
  std::optional<int> NativeProcessorArchitecture() override { return processor_architecture; }
  std::optional<bool> DwmCompositionEnabled() override { return composition; }
  std::optional<Guid> CreateGuid() override { return guid; }
  // References to names in `environment` (any case) are replaced.
  std::optional<std::string> ExpandEnvironmentText(std::string_view text,
                                                   size_t max_bytes) override;
  // `environment` as "NAME=VALUE" entries.
  std::vector<std::string> EnvironmentBlock() override;

  bool wow64 = false;
  OsVersion version{6, 1};
  int screen_dpi = 96;
  std::string system_wow64_folder;
  std::optional<int> product_type = 1;
  std::optional<int> processor_architecture = 0;
  std::optional<bool> composition = true;
  std::map<std::string, std::string> environment;
  std::optional<Guid> guid =
      Guid{0x12345678, 0xABCD, 0xEF01, {0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0x01}};
};

}  // namespace platform
