#pragma once

#include <set>
#include <string>

namespace qex {

// One Windows Installer transaction as "Apply Changes" and "Apply Patch" ask for it.
struct InstallerRunParams {
  bool IsPatch = false;
  // The .msi, or the .msp of a patch.
  std::string PackagePath;
  // The progress dialog's definition file (empty for a patch); its folder is the current folder
  // while the transaction runs.
  std::string DialogFile;
  // Comma texts of variable names and values and of installer property names and values.
  std::string VariablesText;
  std::string PropertiesText;
  // The properties of PropertiesText that hold secrets (RunContext::Installer) and the variables
  // (RunContext::SecretVariables).
  std::set<std::string> SecretPropertyNames;
  std::set<std::string> SecretVariableNames;
  std::string ProductCode;
  // Install; neither install nor remove (advertise). Both false: a removal.
  bool Install = false;
  bool Advertise = false;
  // TARGETDIR, expanded.
  std::string TargetFolder;
  // The setup's installation data, and the source folder a patch registers.
  std::string DataFolder;
  std::string PatchSourceFolder;
};

// The Windows Installer path of the install statements.
class InstallerHost {
 public:
  virtual ~InstallerHost() = default;

  // Runs one transaction on the installer worker: 1 done, 2 done and a restart is needed, -1
  // failed, 0 cancelled; `error_text` gets the failure's text (empty on success).
  virtual int ApplyInstallerChanges(const InstallerRunParams& params, std::string& error_text) = 0;
  // Writes the run's shortcut and ProgId edits (RunContext::Installer) into the package.
  virtual void UpdatePackageEdits(const std::string& package_path) = 0;
};

}  // namespace qex
