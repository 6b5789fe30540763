/*
 * Keeps ODBC data sources in a map that configuration requests add to or remove from. The name is
 * taken from the attribute list, and the request code decides the scope, so a system and a user
 * source may share a name.
 */
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>

#include "platform/odbc.h"

namespace platform {

// Data sources by scope (system or user) and name, for the drivers the test installs.
class FakeOdbc : public Odbc {
 public:
  bool ConfigDataSource(uint16_t request, const std::string& driver, const std::string& attributes,
                        std::string& error_text) override {
    ++calls;
    const std::string name = DsnName(attributes);
    const bool system = request == kOdbcAddSystemDsn || request == kOdbcRemoveSystemDsn;
    // Checked for removals as well: the driver must be installed even to delete a source.
    if (!drivers.contains(driver) || name.empty()) {
      error_text = "Component not found in the registry";
      return false;
    }
    if (request == kOdbcAddDsn || request == kOdbcAddSystemDsn) {
      // Adding an existing name in the same scope replaces its driver and attributes.
      data_sources[{system, name}] = {driver, attributes};
      return true;
    }
    if (data_sources.erase({system, name}) == 0) {
      error_text = "Data source name not found";
      return false;
    }
    return true;
  }

  std::set<std::string> drivers;
  // (system, name) -> (driver, attributes as given).
  std::map<std::pair<bool, std::string>, std::pair<std::string, std::string>> data_sources;
  int calls = 0;

 private:
  // The value of the "DSN=" item.
  static std::string DsnName(const std::string& attributes) {
    for (size_t start = 0; start < attributes.size();) {
      const size_t end = attributes.find('\0', start);
      // Items are separated by NUL. For "A=1\0DSN=Sales" the second pass starts at 4 and yields
      // "Sales"; with no closing NUL, substr stops at the end of the string.
      const std::string item = attributes.substr(start, end - start);
      if (item.starts_with("DSN=")) return item.substr(4);
      if (end == std::string::npos) break;
      start = end + 1;
    }
    return {};
  }
};

}  // namespace platform
