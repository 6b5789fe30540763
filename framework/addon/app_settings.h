#pragma once

#include <string>

#include "platform/shell_folders.h"
#include "platform/wide_files.h"

namespace framework::addon {

// The add-on's folders and data file under the documents folder that all users share. Paths are
// UTF-8. Nothing is kept between calls: each one asks the shell again.
class TAppSettings {
 public:
  TAppSettings(platform::ShellFolders& shell_folders, platform::WideFiles& files)
      : shell_folders_(shell_folders), files_(files) {}

  // "<shared documents>\Vendula dla TolmDOS"; the shell makes the documents folder when missing.
  std::string GetAppFolder();
  // "<app folder>\Dane", made with its missing parents; the path also when that fails.
  std::string GetDataFolder();
  // "<app folder>\Wzorce", not made.
  std::string GetTemplatesFolder();
  // "<data folder>\VenduTolmDOS.dat": the data folder exists afterwards.
  std::string GetDataFileName();
  // Makes the folder with its missing parents when it does not exist.
  void ForceFolder(const std::string& path);

 private:
  platform::ShellFolders& shell_folders_;
  platform::WideFiles& files_;
};

}  // namespace framework::addon
