#pragma once

#include <string>
#include <vector>

namespace qex {

// What the executor keeps for one run of the script besides the statement lists: filled by the
// prologue and the bootstrap, read by the statement loop.
struct PrologueState {
  // The installer package of the run: <support folder><base name>.msi.
  std::string InstallerPackagePath;
  // Alternating property names and values handed to the installer.
  std::vector<std::string> InstallerProperties;
  // Base name of the translation key file <name>.mtx: the product title, or the installed
  // product's folder name for a patch.
  std::string TranslationKeyName;
  // Folder for ROOTDIR: the executable's folder.
  std::string RootFolder;
  // <DefaultTargetRoot><product title>\ once the bootstrap ran; empty before.
  std::string DefaultTargetFolder;
  // The engine cache folder of the package, with a trailing backslash.
  std::string PackageFolder;
  // Where the setup's media are looked for, and (cache mode 2) where they are copied from.
  std::string MediaRoot;
  std::string MediaCopySource;
  // The old installation's feature selections are to be loaded (#LOADOLDDATA# with an upgrade).
  bool LoadOldData = false;
};

}  // namespace qex
