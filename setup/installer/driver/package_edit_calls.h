#pragma once

#include <string>

namespace qex {

// The edits the installer worker makes to the package and to the installer's registration before
// a transaction, and the property name list it consults.
class PackageEditCalls {
 public:
  virtual ~PackageEditCalls() = default;

  virtual void CleanTempPackages(const std::string& product_code) = 0;
  // Writes the run's queued installer properties into the package.
  virtual void WriteMsiProperties(const std::string& package_path) = 0;
  virtual void SetComponentBitness(const std::string& package_path,
                                   const std::string& platform) = 0;
  virtual void SetMsiWordCount(const std::string& package_path) = 0;
  virtual void UpdateProductSourceList(const std::string& product_code,
                                       const std::string& msi_folder,
                                       const std::string& data_folder,
                                       const std::string& media_path) = 0;
  virtual bool IsMsiPropertyName(const std::string& name) = 0;
  // The run's shortcut and ProgId edits.
  virtual void UpdateShortcutsAndProgIds(const std::string& package_path) = 0;
};

}  // namespace qex
