/*
 * Keeps queued properties as two lists paired by index, with the secret names in a set beside
 * them. Secrecy belongs to the name, not to the entry, so marking a name also covers values queued
 * under it earlier or later as plain.
 */
#include "setup/variables/installer_properties.h"

#include <algorithm>

#include "setup/variables/variables.h"

namespace qex {

void QueueInstallerProperty(InstallerState& installer, std::string_view name,
                            std::string_view value, PropertySecrecy secrecy) {
  installer.PendingPropertyNames.emplace_back(name);
  installer.PendingPropertyValues.push_back(CollapseNewlines(value));
  if (secrecy == PropertySecrecy::kSecret) installer.SecretPropertyNames.emplace(name);
}

std::vector<std::pair<std::string, std::string>> QueuedSecretProperties(
    const InstallerState& state) {
  std::vector<std::pair<std::string, std::string>> secrets;
  // Stops at the shorter list, so a name without a value, or the reverse, is left out.
  const size_t count =
      std::min(state.PendingPropertyNames.size(), state.PendingPropertyValues.size());
  for (size_t i = 0; i < count; ++i) {
    const std::string& name = state.PendingPropertyNames[i];
    if (!state.SecretPropertyNames.contains(name)) continue;
    const std::string value = ExpandNewlines(state.PendingPropertyValues[i]);
    auto known = std::find_if(secrets.begin(), secrets.end(),
                              [&](const auto& secret) { return secret.first == name; });
    if (known != secrets.end()) {
      // Overwriting in place keeps the position of the name's first entry while taking its latest
      // value.
      known->second = value;
    } else {
      secrets.emplace_back(name, value);
    }
  }
  return secrets;
}

}  // namespace qex
