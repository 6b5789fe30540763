/*
 * Declares the adapter that lets the installer worker reach the edit functions through the
 * abstract PackageEditCalls, so that the worker depends on the interface alone. It holds a
 * reference to the run context and reads it at each call.
 */
#pragma once

#include "setup/context/run_context.h"
#include "setup/installer/driver/package_edit_calls.h"

namespace qex {

// The package edits of the run, made by the installer edit functions.
class PackageEditFunctions : public PackageEditCalls {
 public:
  explicit PackageEditFunctions(RunContext& ctx) : ctx_(ctx) {}

  void CleanTempPackages(const std::string& product_code) override;
  void WriteMsiProperties(const std::string& package_path) override;
  void SetComponentBitness(const std::string& package_path, const std::string& platform) override;
  void SetMsiWordCount(const std::string& package_path) override;
  void UpdateProductSourceList(const std::string& product_code, const std::string& msi_folder,
                               const std::string& data_folder,
                               const std::string& media_path) override;
  bool IsMsiPropertyName(const std::string& name) override;
  void UpdateShortcutsAndProgIds(const std::string& package_path) override;

 private:
  // Not owned: the context must outlive this object.
  RunContext& ctx_;
};

}  // namespace qex
