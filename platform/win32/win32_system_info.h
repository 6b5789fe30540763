#pragma once

#include "platform/system_info.h"
#include "platform/win32/lazy_library.h"

namespace platform {

class Win32SystemInfo : public SystemInfo {
 public:
  bool IsWow64() override;
  OsVersion Version() override;
  int ScreenDpi() override;
  std::string SystemWow64Folder() override;
  std::optional<int> ProductType() override;
  std::optional<int> NativeProcessorArchitecture() override;
  std::optional<bool> DwmCompositionEnabled() override;
  std::optional<Guid> CreateGuid() override;
  std::optional<std::string> ExpandEnvironmentText(std::string_view text,
                                                   size_t max_bytes) override;
  std::vector<std::string> EnvironmentBlock() override;

 private:
  LazyLibrary dwmapi_{"dwmapi.dll"};
};

}  // namespace platform
