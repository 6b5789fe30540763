#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// The verbs the shell shows for one file (Shell.Application, late-bound: the folder's
// Namespace, its ParseName item, the item's Verbs). COM stays initialized on the calling thread
// while the object lives.
class ShellItemVerbs {
 public:
  virtual ~ShellItemVerbs() = default;

  // Verbs.Count; 0 when the shell does not answer.
  virtual int Count() = 0;
  // The caption of verb `index` (from 0) as the shell shows it, "&" included; nullopt when the
  // shell does not answer.
  virtual std::optional<std::string> Name(int index) = 0;
  // Runs verb `index` (DoIt); false when the shell refuses.
  virtual bool Invoke(int index) = 0;
  // What went wrong inside the shell while it answered (a fault of its own code, after which it is
  // asked nothing more); empty when nothing did.
  virtual std::string ShellFault() const { return std::string(); }
};

// Properties of a shell link's property store, format id {9F4C2855-9F79-4B39-A8D0-E1D42DE1D5F3}.
enum class LinkProperty : uint32_t {
  kAppUserModelId = 5,              // wide text
  kExcludeFromShowInNewInstall = 8  // Boolean
};

// What taskbar and Start-menu pinning needs of the shell.
class ShellPins {
 public:
  virtual ~ShellPins() = default;

  // The verbs of `file_name` in `folder` (no trailing backslash); nullptr when the shell has no
  // folder object or no item for it.
  virtual std::unique_ptr<ShellItemVerbs> ItemVerbs(const std::string& folder,
                                                    const std::string& file_name) = 0;
  // String resource `id` of a module file (a language resource file or a library), loaded as
  // data; empty when the file or the string is missing.
  virtual std::string ModuleString(const std::string& module_file, uint32_t id) = 0;
  // The functions the property writes need are there (ole32's PropVariantClear, shlwapi's
  // SHStrDupW).
  virtual bool LinkPropertiesAvailable() = 0;
  // Loads the link file for reading and writing, sets the property, commits, saves the file
  // over itself. False, with the failing step in `error_text`, when a step fails.
  virtual bool SetLinkText(const std::string& link_file, LinkProperty property,
                           const std::string& value, std::string& error_text) = 0;
  virtual bool SetLinkFlag(const std::string& link_file, LinkProperty property, bool value,
                           std::string& error_text) = 0;
  // The property as the saved link holds it; nullopt when it holds none of that type.
  virtual std::optional<std::string> LinkText(const std::string& link_file,
                                              LinkProperty property) = 0;
  virtual std::optional<bool> LinkFlag(const std::string& link_file, LinkProperty property) = 0;
};

}  // namespace platform
