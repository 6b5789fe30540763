#include "setup/installer/driver/log_masking.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "setup/download/url_credentials.h"
#include "setup/text/comma_text.h"
#include "setup/text/text.h"

namespace qex {
namespace {

// The value with its URL user information and every secret value hidden, longer secrets first.
std::string HideSecrets(const std::string& value, const std::set<std::string>& secrets) {
  std::string shown = MaskUrlCredentials(value);
  std::vector<std::string> longest_first(secrets.begin(), secrets.end());
  std::stable_sort(longest_first.begin(), longest_first.end(),
                   [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  for (const std::string& secret : longest_first) {
    for (size_t at = shown.find(secret); at != std::string::npos;
         at = shown.find(secret, at + std::string_view(kMaskedValue).size())) {
      shown.replace(at, secret.size(), kMaskedValue);
    }
  }
  return shown;
}

}  // namespace

LogSecrets SecretsOf(std::string_view properties_text, const std::set<std::string>& property_names,
                     std::string_view variables_text, const std::set<std::string>& variable_names) {
  LogSecrets secrets{property_names, {}};
  const std::vector<std::string> properties = FromCommaText(properties_text);
  for (size_t i = 0; i + 1 < properties.size(); i += 2) {
    if (property_names.contains(properties[i]) && !properties[i + 1].empty()) {
      secrets.values.insert(properties[i + 1]);
    }
  }
  const std::vector<std::string> variables = FromCommaText(variables_text);
  for (size_t i = 0; i + 1 < variables.size(); i += 2) {
    if (variable_names.contains(AsciiUpperCase(variables[i])) && !variables[i + 1].empty()) {
      secrets.values.insert(variables[i + 1]);
    }
  }
  return secrets;
}

std::string MaskPasswordValues(std::string_view comma_text, const LogSecrets& secrets) {
  std::vector<std::string> items = FromCommaText(comma_text);
  bool masked = false;
  for (size_t i = 0; i + 1 < items.size(); i += 2) {
    std::string& value = items[i + 1];
    if (value.empty()) continue;
    std::string shown = IsPasswordName(items[i]) || secrets.names.contains(items[i])
                            ? std::string(kMaskedValue)
                            : HideSecrets(value, secrets.values);
    if (shown == value) continue;
    value = std::move(shown);
    masked = true;
  }
  return masked ? ToCommaText(items) : std::string(comma_text);
}

}  // namespace qex
