/*
 * Answers questions about the machine, the account, the environment and files' version resources
 * on Windows, behind the SystemInfo interface. Version queries take two steps: VersionResource
 * reads a file's resource into a string, and QueryVersionValue finds a block within it.
 * VerQueryValueA hands back a pointer into that string, so the string must outlive the use of the
 * pointer.
 */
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
  // max_bytes counts the terminating zero: a text that expands to abc needs 4, and one that does
  // not fit gives nullopt.
  std::optional<std::string> ExpandEnvironmentText(std::string_view text,
                                                   size_t max_bytes) override;
  std::vector<std::string> EnvironmentBlock() override;
  bool IsWindowsNT() override;
  std::string ComputerName() override;
  std::string TokenAccountPart(bool user_part) override;
  std::string UserName() override;
  std::optional<bool> TokenElevated() override;
  bool TokenHasBuiltinGroup(uint32_t rid) override;
  std::string SystemFolder() override;
  std::optional<uint32_t> FirstTranslation(const std::string& file) override;
  std::string LanguageName(uint32_t language_id) override;
  std::optional<FileVersionWords> FileVersion(const std::string& file) override;
  int DisplayBitsPerPixel() override;
  MemoryStatus Memory() override;
  int SystemMetric(int index) override;
  std::string SystemErrorMessage(uint32_t code) override;

 private:
  // The version resource of `file` from version.dll; empty when it has none.
  std::string VersionResource(const std::string& file);
  // VerQueryValueA on a resource read by VersionResource; nullptr when the block is missing.
  const void* QueryVersionValue(const std::string& resource, const char* block, UINT& length);

  LazyLibrary dwmapi_{"dwmapi.dll"};
  LazyLibrary version_{"version.dll"};
};

}  // namespace platform
