#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/installer_database.h"
#include "platform/platform.h"
#include "setup/debug_log/debug_log.h"

namespace qex {

// A value of a query's parameter record: a text or an integer.
struct QueryValue {
  explicit QueryValue(std::string text) : text(std::move(text)) {}
  explicit QueryValue(int32_t number) : number(number), is_number(true) {}
  std::string text;
  int32_t number = 0;
  bool is_number = false;
};

// An installer package opened in direct mode for the edits. Every value reaches a query through
// the view's parameter record ("?" markers), never through the query text. Failures are written
// to the debug log and otherwise ignored: the edits go on as far as they can.
class PackageDatabase {
 public:
  PackageDatabase(const platform::Platform& seams, DebugLog& log, const std::string& path);
  PackageDatabase(const PackageDatabase&) = delete;
  PackageDatabase& operator=(const PackageDatabase&) = delete;

  bool is_open() const { return database_ != nullptr; }
  platform::InstallerDatabase* database() { return database_.get(); }

  // Runs a query with the values of its markers in order; its Windows error code (0 on
  // success). A failure is logged unless `quiet`.
  uint32_t Run(const std::string& query, const std::vector<QueryValue>& values, bool quiet = false);
  // Opens and executes a SELECT with the values of its markers in order; nullptr (logged) when
  // it fails.
  std::unique_ptr<platform::DatabaseView> Select(const std::string& query,
                                                 const std::vector<QueryValue>& values = {});
  // The summary information allowing `update_count` changes; nullptr (logged) when it fails.
  std::unique_ptr<platform::SummaryInformation> Summary(uint32_t update_count);
  // Logs `what` failed with `error`, unless error is 0.
  void LogFailure(const std::string& what, uint32_t error);
  // Commits the changes (logged when it fails).
  void Commit();

 private:
  // Executes an open view with the values of its markers.
  uint32_t Execute(platform::DatabaseView& view, const std::vector<QueryValue>& values);

  DebugLog& log_;
  std::string path_;
  std::unique_ptr<platform::InstallerDatabase> database_;
};

}  // namespace qex
