#pragma once

#include <string>
#include <utility>
#include <vector>

namespace qex {

// What one transaction's command line is built from.
struct CommandLineInputs {
  bool IsPatch = false;
  // Installing or advertising (else a removal, unless a patch).
  bool InstallMode = false;
  bool AdvertiseMode = false;
  // Windows Installer already has the product; the engine cache holds its advertisement marker.
  bool Installed = false;
  bool AdvertiseMarker = false;
  bool WindowsNT = true;
  // ALLUSERS, Quib_DISABLE_ROLLBACK and Quib_DISABLE_VISTA_RESTART_MANAGER are exactly "TRUE".
  bool AllUsers = false;
  bool DisableRollback = false;
  bool DisableRestartManager = false;
  std::string TargetFolder;
  std::string DataFolder;
  std::string PatchSourceFolder;
  // Already in double quotes when it needs them.
  std::string SourceList;
  std::string MediaPath;
  bool QuoteDataFolder = false;
  // The queued properties that hold secrets: names and values.
  std::vector<std::pair<std::string, std::string>> SecretProperties;
};

// The property settings of the transaction, each followed by one blank: the mode (ADDLOCAL,
// ADVERTISE, REINSTALL or REMOVE), ALLUSERS, the rollback and restart-manager switches, the
// uninstall-list settings of an installation, the source folders, SOURCELIST, MEDIAPACKAGEPATH
// and REBOOT; last the secret properties, each value in double quotes (a double quote in it
// doubled).
std::string InstallerCommandLine(const CommandLineInputs& in);

// The folder in double quotes when `quote`.
std::string QuotedIf(bool quote, const std::string& folder);

}  // namespace qex
