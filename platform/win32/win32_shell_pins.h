#pragma once

#include "platform/shell_pins.h"
#include "platform/win32/lazy_library.h"

namespace platform {

// The shell's verbs through Shell.Application's dispatch interfaces, string resources through
// LoadStringW on a module loaded as data, link properties through the link's property store.
class Win32ShellPins : public ShellPins {
 public:
  std::unique_ptr<ShellItemVerbs> ItemVerbs(const std::string& folder,
                                            const std::string& file_name) override;
  std::string ModuleString(const std::string& module_file, uint32_t id) override;
  bool LinkPropertiesAvailable() override;
  bool SetLinkText(const std::string& link_file, LinkProperty property, const std::string& value,
                   std::string& error_text) override;
  bool SetLinkFlag(const std::string& link_file, LinkProperty property, bool value,
                   std::string& error_text) override;
  std::optional<std::string> LinkText(const std::string& link_file, LinkProperty property) override;
  std::optional<bool> LinkFlag(const std::string& link_file, LinkProperty property) override;

 private:
  LazyLibrary ole32_{"ole32.dll"};
  LazyLibrary shlwapi_{"shlwapi.dll"};
};

}  // namespace platform
