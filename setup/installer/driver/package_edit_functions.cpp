/*
 * Forwards the installer worker's package and registry edits to the free functions in namespace
 * qex, giving each one the parts of the run context it takes. The calls share no state beyond that
 * context, and results go into the package, the registry or the debug log.
 */
#include "setup/installer/driver/package_edit_functions.h"

#include "setup/installer/edits/package_edits.h"

namespace qex {

// The `qex::` prefix is needed: inside the class the bare name finds this method and hides the
// free function.
void PackageEditFunctions::CleanTempPackages(const std::string& product_code) {
  qex::CleanTempPackages(*ctx_.seams.registry, product_code);
}

void PackageEditFunctions::WriteMsiProperties(const std::string& package_path) {
  qex::WriteMsiProperties(ctx_, package_path);
}

void PackageEditFunctions::SetComponentBitness(const std::string& package_path,
                                               const std::string& platform) {
  qex::SetComponentBitness(ctx_.seams, ctx_.Log, package_path, platform);
}

void PackageEditFunctions::SetMsiWordCount(const std::string& package_path) {
  qex::SetMsiWordCount(ctx_.seams, ctx_.Log, package_path);
}

void PackageEditFunctions::UpdateProductSourceList(const std::string& product_code,
                                                   const std::string& msi_folder,
                                                   const std::string& data_folder,
                                                   const std::string& media_path) {
  qex::UpdateProductSourceList(ctx_.seams, ctx_.Log, product_code, msi_folder, data_folder,
                               media_path);
}

bool PackageEditFunctions::IsMsiPropertyName(const std::string& name) {
  return qex::IsMsiPropertyName(name);
}

// Each call opens and commits the package by itself, so the shortcut edits are finished before the
// ProgId edits open it again.
void PackageEditFunctions::UpdateShortcutsAndProgIds(const std::string& package_path) {
  UpdateMsiShortcuts(ctx_.seams, ctx_.Log, package_path, ctx_.Installer.ShortcutEdits);
  UpdateMsiProgIds(ctx_.seams, ctx_.Log, package_path, ctx_.Installer.ProgIdEdits);
}

}  // namespace qex
