/*
 * Puts localized texts into the package's Shortcut and ProgId tables. Both public functions open
 * the package, walk a flat list in groups of three, run their updates and commit once at the end.
 * A failed query is logged and the remaining groups still run. Shortcut texts are plain updates,
 * while a new ProgId means moving its row and then the references to it.
 */
#include "setup/installer/edits/package_database.h"
#include "setup/installer/edits/package_edits.h"

namespace qex {
namespace {

// The key comes first: RenameProgId replaces field 1 of the fetched record and passes that record
// to an INSERT with the same column order.
constexpr const char* kProgIdColumns =
    "`ProgId`, `ProgId_Parent`, `Class_`, `Description`, `Icon_`, `IconIndex`";

// Gives a ProgId row a new key. Windows Installer changes no key column by UPDATE, so the row is
// copied under the new key and the old one deleted; the rows that refer to it follow.
void RenameProgId(PackageDatabase& package, const std::string& old_prog_id,
                  const std::string& new_prog_id) {
  // Copying a row under its own key would collide with the row itself.
  if (old_prog_id == new_prog_id) return;
  std::unique_ptr<platform::DatabaseRecord> row;
  {
    // The inner scope closes the SELECT's view before the table is changed; the fetched record
    // outlives it in `row`.
    std::unique_ptr<platform::DatabaseView> view;
    auto key = package.database()->CreateRecord(1);
    key->SetString(1, old_prog_id);
    uint32_t error = package.database()->OpenView(
        std::string("SELECT ") + kProgIdColumns + " FROM `ProgId` WHERE `ProgId`=?", view);
    if (error == platform::kDatabaseSuccess) error = view->Execute(key.get());
    // A ProgId without a row ends here too: the fetch reports an error, which is logged, and
    // nothing is renamed.
    if (error == platform::kDatabaseSuccess) error = view->Fetch(row);
    if (error != platform::kDatabaseSuccess) {
      package.LogFailure("Finding the ProgId " + old_prog_id + " in", error);
      return;
    }
  }
  // The fetched record becomes the parameter record of the INSERT, so the other five fields, null
  // ones included, pass over unchanged.
  row->SetString(1, new_prog_id);
  std::unique_ptr<platform::DatabaseView> insert;
  uint32_t error =
      package.database()->OpenView(std::string("INSERT INTO `ProgId` ( ") + kProgIdColumns +
                                       " ) VALUES ( ? , ? , ? , ? , ? , ? )",
                                   insert);
  if (error == platform::kDatabaseSuccess) error = insert->Execute(row.get());
  // The old row is deleted only after the copy exists. If the new key is already taken, the insert
  // fails and the old row and its references stay.
  if (error != platform::kDatabaseSuccess) {
    package.LogFailure("Renaming the ProgId " + old_prog_id + " in", error);
    return;
  }
  package.Run("DELETE FROM `ProgId` WHERE `ProgId`=?", {QueryValue(old_prog_id)});
  // Tables a package may lack: their absence is no failure.
  const std::vector<QueryValue> rename = {QueryValue(new_prog_id), QueryValue(old_prog_id)};
  package.Run("UPDATE `ProgId` SET `ProgId_Parent`=? WHERE `ProgId_Parent`=?", rename, true);
  package.Run("UPDATE `Extension` SET `ProgId_`=? WHERE `ProgId_`=?", rename, true);
  package.Run("UPDATE `Class` SET `ProgId_Default`=? WHERE `ProgId_Default`=?", rename, true);
}

}  // namespace

void UpdateMsiShortcuts(const platform::Platform& seams, DebugLog& log,
                        const std::string& package_path, const std::vector<std::string>& triples) {
  PackageDatabase package(seams, log, package_path);
  if (!package.is_open()) return;
  // The bound drops an incomplete last group: with seven entries the groups at 0 and 3 are used
  // and the seventh is ignored.
  for (size_t i = 0; i + 2 < triples.size(); i += 3) {
    // The key is a directory, not a shortcut, so all shortcuts in that directory get the same name
    // and description.
    const QueryValue key(triples[i]);
    package.Run("UPDATE `Shortcut` SET `Name`=? WHERE `Directory_`=?",
                {QueryValue(triples[i + 1]), key});
    package.Run("UPDATE `Shortcut` SET `Description`=? WHERE `Directory_`=?",
                {QueryValue(triples[i + 2]), key});
  }
  package.Commit();
}

void UpdateMsiProgIds(const platform::Platform& seams, DebugLog& log,
                      const std::string& package_path, const std::vector<std::string>& triples) {
  PackageDatabase package(seams, log, package_path);
  if (!package.is_open()) return;
  for (size_t i = 0; i + 2 < triples.size(); i += 3) {
    // The description first, while the row still has its old key.
    package.Run("UPDATE `ProgId` SET `Description`=? WHERE `ProgId`=?",
                {QueryValue(triples[i + 2]), QueryValue(triples[i])});
    // Groups take effect in order, so a later group must use the key that an earlier one gave the
    // row.
    RenameProgId(package, triples[i], triples[i + 1]);
  }
  package.Commit();
}

}  // namespace qex
