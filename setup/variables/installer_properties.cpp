#include "setup/variables/installer_properties.h"

#include "setup/variables/variables.h"

namespace qex {

void QueueInstallerProperty(RunContext& ctx, std::string_view name, std::string_view value) {
  ctx.Installer.PendingPropertyNames.emplace_back(name);
  ctx.Installer.PendingPropertyValues.push_back(CollapseNewlines(value));
}

}  // namespace qex
