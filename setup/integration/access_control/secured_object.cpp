/*
 * Edits an object's access list in memory and stores it on request. Every edit and the write go
 * through Loaded(), which reads the list on first use and remembers the outcome, so after a failed
 * read all later calls do nothing. PutEntry, Ensure, Remove and Reset touch only list_; nothing
 * reaches the object until WriteBack runs.
 */
#include "setup/integration/access_control/secured_object.h"

#include <string_view>

#include "setup/text/text.h"

namespace qex {
namespace {

struct HiveSecurityName {
  std::string_view hive;
  std::string_view security_name;
};

// The long and short spelling of a hive lead to the same security name. A hive that is not in the
// table passes through unchanged.
constexpr HiveSecurityName kHiveSecurityNames[] = {
    {"HKEY_LOCAL_MACHINE", "MACHINE"},
    {"HKLM", "MACHINE"},
    {"HKEY_CURRENT_USER", "CURRENT_USER"},
    {"HKCU", "CURRENT_USER"},
    {"HKEY_CLASSES_ROOT", "CLASSES_ROOT"},
    {"HKCR", "CLASSES_ROOT"},
    {"HKEY_USERS", "USERS"},
    {"HKU", "USERS"},
};

const char* KindText(platform::SecuredObjectKind kind) {
  switch (kind) {
    case platform::SecuredObjectKind::kShare:
      return "share";
    case platform::SecuredObjectKind::kRegistryKey:
      return "registry key";
    case platform::SecuredObjectKind::kService:
      return "service";
    case platform::SecuredObjectKind::kPrinter:
      return "printer";
    case platform::SecuredObjectKind::kFile:
      break;
  }
  return "file or folder";
}

}  // namespace

std::string SecurityObjectName(platform::SecuredObjectKind kind, const std::string& name) {
  if (kind != platform::SecuredObjectKind::kRegistryKey) return name;
  // Without a backslash end is npos, and substr then takes the whole name as the hive, so "HKCU"
  // alone becomes "CURRENT_USER".
  const size_t end = name.find('\\');
  const std::string_view hive = std::string_view(name).substr(0, end);
  for (const HiveSecurityName& known : kHiveSecurityNames) {
    if (!SameTextAscii(hive, known.hive)) continue;
    // The tail keeps its leading backslash: "hklm\Software" gives "MACHINE" + "\Software".
    return std::string(known.security_name) +
           (end == std::string::npos ? std::string() : name.substr(end));
  }
  return name;
}

SecuredObject::SecuredObject(RunContext& ctx, platform::SecuredObjectKind kind,
                             const std::string& name)
    : ctx_(ctx), kind_(kind), name_(SecurityObjectName(kind, name)) {}

std::string SecuredObject::Described() const { return std::string(KindText(kind_)) + " " + name_; }

bool SecuredObject::Loaded() {
  if (read_) return readable_;
  // Set before the read, so a failed read is neither repeated nor logged again.
  read_ = true;
  const uint32_t status = ctx_.seams.access_control->ReadAccessList(kind_, name_, list_);
  readable_ = status == 0;
  if (!readable_) {
    ctx_.Log.Write("Set Access Control: the access list of the " + Described() +
                   " cannot be read (status " + std::to_string(status) + "); it stays unchanged");
  }
  return readable_;
}

void SecuredObject::PutEntry(const std::string& sid, bool full) {
  if (!Loaded()) return;
  if (kind_ == platform::SecuredObjectKind::kPrinter) {
    PutPrinterEntry(list_, sid, full);
  } else {
    PutFileStyleEntry(list_, sid, full);
  }
}

void SecuredObject::Ensure() {
  if (Loaded()) EnsureAccessList(list_);
}

void SecuredObject::Remove() {
  if (Loaded()) RemoveAccessList(list_);
}

void SecuredObject::Reset() {
  if (Loaded()) ResetAccessList(list_);
}

void SecuredObject::WriteBack() {
  // With no edit before it, this reads the list first and then writes it back as read.
  if (!Loaded()) return;
  const uint32_t status = ctx_.seams.access_control->WriteAccessList(kind_, name_, list_);
  if (status != 0) {
    ctx_.Log.Write("Set Access Control: the access list of the " + Described() +
                   " was not written (status " + std::to_string(status) + ")");
  }
}

}  // namespace qex
