#include "setup/installer/edits/package_database.h"
#include "setup/installer/edits/package_edits.h"

namespace qex {

void UpdateMsiShortcuts(RunContext& ctx, const std::string& package_path,
                        const std::vector<std::string>& triples) {
  PackageDatabase package(ctx, package_path);
  if (!package.is_open()) return;
  for (size_t i = 0; i + 2 < triples.size(); i += 3) {
    const QueryValue key(triples[i]);
    package.Run("UPDATE `Shortcut` SET `Name`=? WHERE `Directory_`=?",
                {QueryValue(triples[i + 1]), key});
    package.Run("UPDATE `Shortcut` SET `Description`=? WHERE `Directory_`=?",
                {QueryValue(triples[i + 2]), key});
  }
  package.Commit();
}

void UpdateMsiProgIds(RunContext& ctx, const std::string& package_path,
                      const std::vector<std::string>& triples) {
  PackageDatabase package(ctx, package_path);
  if (!package.is_open()) return;
  for (size_t i = 0; i + 2 < triples.size(); i += 3) {
    const QueryValue old_prog_id(triples[i]);
    // The description first, while the row still has its old key.
    package.Run("UPDATE `ProgId` SET `Description`=? WHERE `ProgId`=?",
                {QueryValue(triples[i + 2]), old_prog_id});
    package.Run("UPDATE `ProgId` SET `ProgId`=? WHERE `ProgId`=?",
                {QueryValue(triples[i + 1]), old_prog_id});
  }
  package.Commit();
}

}  // namespace qex
