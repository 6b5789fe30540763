#pragma once

#include <set>
#include <string>

#include "setup/context/run_context.h"

namespace qex {

// The values of one Windows Installer run that its header shows in the debug log.
struct InstallerRunHeader {
  std::string VariablesText;   // comma text of variable names and values
  std::string PropertiesText;  // comma text of installer property names and values
  // The properties that hold secrets, and the variables (names in upper case).
  std::set<std::string> SecretPropertyNames;
  std::set<std::string> SecretVariableNames;
  std::string PackagePath;
  std::string ProductCode;
  std::string DataFolder;
  std::string MediaPath;
  std::string MsiFolder;
};

// Writes the header block before an installer run: a title line with the local date and time,
// an empty line, seven sections (heading, value, empty line) and one more empty line. Values of
// variables and properties whose names say they hold a password, of the secret properties and
// any value equal to a secret property's are masked. Does nothing without a debug log.
void WriteInstallerRunHeader(RunContext& ctx, const InstallerRunHeader& run);

}  // namespace qex
