/*
 * Converts the installer's property record to lines that can be kept between runs, and back.
 * Saving swaps each non-empty secret value for protected text; loading recognises such text by its
 * form and puts the name back into SecretPropertyNames, so that a later save protects the value
 * again.
 */
#include "setup/variables/property_record.h"

#include <optional>

#include "setup/system/protected_text.h"

namespace qex {
namespace {

std::string ValueOf(const std::string& name) { return "The value of the property " + name; }

}  // namespace

std::vector<std::string> SavedPropertyRecord(RunContext& ctx,
                                             const std::vector<std::string>& record) {
  std::vector<std::string> saved;
  for (size_t i = 0; i < record.size(); i += 2) {
    const std::string& name = record[i];
    if (i + 1 == record.size()) {
      saved.push_back(name);
      break;
    }
    const std::string& value = record[i + 1];
    // An empty secret is saved as it stands, so loading does not mark its name again.
    if (value.empty() || !ctx.Installer.SecretPropertyNames.contains(name)) {
      saved.insert(saved.end(), {name, value});
    } else if (std::optional<std::string> kept =
                   ProtectText(*ctx.seams.data_protection, ctx.Log, value, ValueOf(name))) {
      // Name and value go in together or not at all: a lone name would shift all later pairs by
      // one line.
      saved.insert(saved.end(), {name, *kept});
    }
  }
  return saved;
}

std::vector<std::string> LoadedPropertyRecord(RunContext& ctx,
                                              const std::vector<std::string>& lines) {
  std::vector<std::string> record;
  for (size_t i = 0; i < lines.size(); i += 2) {
    const std::string& name = lines[i];
    if (i + 1 == lines.size()) {
      record.push_back(name);
      break;
    }
    const std::string& value = lines[i + 1];
    // The text decides here, not SecretPropertyNames, which a later run may start with empty.
    if (!IsProtectedText(value)) {
      record.insert(record.end(), {name, value});
    } else if (std::optional<std::string> clear =
                   UnprotectText(*ctx.seams.data_protection, ctx.Log, value, ValueOf(name))) {
      ctx.Installer.SecretPropertyNames.insert(name);
      record.insert(record.end(), {name, *clear});
    }
  }
  return record;
}

std::set<std::string> SecretPropertyValues(const RunContext& ctx) {
  std::set<std::string> values;
  const std::vector<std::string>& record = ctx.Prologue.InstallerProperties;
  // The bound passes over a last name without a value.
  for (size_t i = 0; i + 1 < record.size(); i += 2) {
    if (!record[i + 1].empty() && ctx.Installer.SecretPropertyNames.contains(record[i])) {
      values.insert(record[i + 1]);
    }
  }
  return values;
}

}  // namespace qex
