#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "platform/installer_database.h"

namespace platform {

// A field of a fake table or record: null, an integer or a text.
using FakeCell = std::variant<std::monostate, int32_t, std::string>;

// A table: its columns (the first `key_columns` form the primary key) and rows.
struct FakeTable {
  std::vector<std::string> columns;
  size_t key_columns = 1;
  std::vector<std::vector<FakeCell>> rows;

  // The cell of `column` in the row whose first column is `key`; null when there is none.
  FakeCell Cell(const std::string& key, const std::string& column) const;
};

// A package: its tables by name and its summary information by property id.
struct FakePackage {
  std::map<std::string, FakeTable> tables;
  std::map<uint32_t, FakeCell> summary;
};

// Packages held in memory by path. Understands the few queries the engine issues:
//   SELECT `c`, ... FROM `t` [WHERE `c`=v [AND `c`=v ...]]  (or SELECT * for every column)
//   INSERT INTO `t` ( `c` , ... ) VALUES ( v , ... )
//   UPDATE `t` SET `c`=v [, `c`=v ...] [WHERE `c`=v [AND ...]]
//   DELETE FROM `t` [WHERE `c`=v [AND ...]]
// where v is a "?" marker (taken from the parameter record in order), a 'text' or an integer.
// Like Windows Installer, an INSERT of an existing primary key fails and a change of a key column
// by UPDATE fails. Changes reach `packages` only on commit, which fails for a package opened
// read-only.
class FakeInstallerDatabases : public InstallerDatabases {
 public:
  uint32_t OpenDirect(const std::string& path,
                      std::unique_ptr<InstallerDatabase>& database) override;
  uint32_t OpenReadOnly(const std::string& path,
                        std::unique_ptr<InstallerDatabase>& database) override;

  std::map<std::string, FakePackage> packages;
  // Packages whose commit fails.
  std::set<std::string> failing_commits;
  // Every query opened as a view, in order.
  std::vector<std::string> queries;
};

}  // namespace platform
