#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A globally unique identifier in the system's layout.
struct Guid {
  uint32_t data1 = 0;
  uint16_t data2 = 0;
  uint16_t data3 = 0;
  uint8_t data4[8] = {};
};

struct OsVersion {
  int major = 0;
  int minor = 0;
};

// What the engine asks about the machine it runs on.
class SystemInfo {
 public:
  virtual ~SystemInfo() = default;

  // A 32-bit process on 64-bit Windows; false when the system cannot tell.
  virtual bool IsWow64() = 0;
  virtual OsVersion Version() = 0;
  // Horizontal pixels per inch of the screen; -1 when no device context is available.
  virtual int ScreenDpi() = 0;
  // The 32-bit system folder of 64-bit Windows; empty when there is none.
  virtual std::string SystemWow64Folder() = 0;
  // The product type of the extended version information (1 workstation, 2 domain controller,
  // 3 server); nullopt when it cannot be read.
  virtual std::optional<int> ProductType() = 0;
  // The processor architecture of the native system (0 x86, 6 IA-64, 9 AMD64, ...); nullopt when
  // the system cannot tell.
  virtual std::optional<int> NativeProcessorArchitecture() = 0;
  // Whether desktop composition is on; nullopt when the system has no composition manager.
  virtual std::optional<bool> DwmCompositionEnabled() = 0;
  // A new GUID; nullopt when none can be made.
  virtual std::optional<Guid> CreateGuid() = 0;
  // `text` with the process's %NAME% environment references replaced (an undefined one stays as
  // written); nullopt when the expansion fails or exceeds `max_bytes`.
  virtual std::optional<std::string> ExpandEnvironmentText(std::string_view text,
                                                           size_t max_bytes) = 0;
  // The process's environment block: its "NAME=VALUE" entries in block order.
  virtual std::vector<std::string> EnvironmentBlock() = 0;
};

}  // namespace platform
