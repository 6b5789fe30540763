#pragma once

#include <string>

#include "platform/access_control.h"
#include "setup/context/run_context.h"
#include "setup/integration/access_control/access_entries.h"

namespace qex {

// The name under which the system's named-security functions find an object: a registry key
// written with its hive ("HKEY_LOCAL_MACHINE\...", "HKLM\...") is named by the hive's security
// name ("MACHINE\..."); other names stay as written.
std::string SecurityObjectName(platform::SecuredObjectKind kind, const std::string& name);

// An object whose access list the setup changes in memory and writes back. The list is read
// when first needed; an object whose list cannot be read (it does not exist) is left unchanged,
// and that, like every write that fails, goes to the debug log with the object and the status.
class SecuredObject {
 public:
  SecuredObject(RunContext& ctx, platform::SecuredObjectKind kind, const std::string& name);

  // The account's entry: the printer entry for a printer, the file-style entry otherwise.
  void PutEntry(const std::string& sid, bool full);
  void Ensure();
  void Remove();
  void Reset();
  // Stores the list in the object.
  void WriteBack();

 private:
  // Reads the list the first time; false when the object's list cannot be read.
  bool Loaded();
  std::string Described() const;

  RunContext& ctx_;
  platform::SecuredObjectKind kind_;
  std::string name_;
  bool read_ = false;
  bool readable_ = false;
  OptionalAccessList list_;
};

}  // namespace qex
