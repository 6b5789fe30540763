#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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
  OsVersion(int major_version = 0, int minor_version = 0, uint32_t build_number = 0,
            std::string service_pack_text = {})
      : major(major_version),
        minor(minor_version),
        build(build_number),
        service_pack(std::move(service_pack_text)) {}

  int major = 0;
  int minor = 0;
  // The build field as the system reports it (on Windows 9x its high word repeats the version).
  uint32_t build = 0;
  // The service-pack text, e.g. "Service Pack 2"; empty for none.
  std::string service_pack;
};

// Memory sizes in bytes as the system reports them.
struct MemoryStatus {
  uint64_t total_physical = 0;
  uint64_t available_physical = 0;
  uint64_t total_page_file = 0;
  uint64_t available_page_file = 0;
  uint64_t total_virtual = 0;
  uint64_t available_virtual = 0;
};

// The fixed file version of a version resource: the most and least significant 32 bits.
struct FileVersionWords {
  uint32_t most_significant = 0;
  uint32_t least_significant = 0;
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
  // The NT family (Windows NT, 2000 and later) rather than Windows 95, 98 or Me.
  virtual bool IsWindowsNT() = 0;
  // The computer name; empty on failure.
  virtual std::string ComputerName() = 0;
  // The user name (`user_part`) or the domain of the process token's user; empty on failure.
  virtual std::string TokenAccountPart(bool user_part) = 0;
  // The name of the user the thread runs as (GetUserName); empty on failure.
  virtual std::string UserName() = 0;
  // The process token runs elevated; nullopt when the token cannot be read.
  virtual std::optional<bool> TokenElevated() = 0;
  // The thread's token (the process's when the thread has none) lists the built-in group
  // S-1-5-32-`rid`, whatever the group's attributes; false when no token can be read.
  virtual bool TokenHasBuiltinGroup(uint32_t rid) = 0;
  // The system folder, without trailing backslash.
  virtual std::string SystemFolder() = 0;
  // The first entry of a file's "\VarFileInfo\Translation"; nullopt when there is none.
  virtual std::optional<uint32_t> FirstTranslation(const std::string& file) = 0;
  // The name of a language identifier; empty when the system has none.
  virtual std::string LanguageName(uint32_t language_id) = 0;
  // The fixed file version of a file; nullopt when it has no version resource.
  virtual std::optional<FileVersionWords> FileVersion(const std::string& file) = 0;
  // Bits per pixel of the display; 0 when no device context is available.
  virtual int DisplayBitsPerPixel() = 0;
  virtual MemoryStatus Memory() = 0;
  // A system metric (GetSystemMetrics).
  virtual int SystemMetric(int index) = 0;
  // The system's message text for an error code, without a trailing line break.
  virtual std::string SystemErrorMessage(uint32_t code) = 0;
};

}  // namespace platform
