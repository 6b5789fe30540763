/*
 * Wraps one open installer database and brings its error handling together. Run and Select open a
 * view and pass it to Execute, which binds the values to the markers; failures go through
 * LogFailure. When the package could not be opened the object remains usable, but its operations
 * do nothing.
 */
#include "setup/installer/edits/package_database.h"

#include "setup/debug_log/debug_log.h"

namespace qex {

PackageDatabase::PackageDatabase(const platform::Platform& seams, DebugLog& log,
                                 const std::string& path)
    : log_(log), path_(path) {
  platform::InstallerDatabases* databases = seams.installer_databases;
  // Without installer databases on this platform the object stays closed, and nothing is logged.
  if (databases == nullptr) return;
  const uint32_t error = databases->OpenDirect(path, database_);
  if (error != platform::kDatabaseSuccess) {
    // is_open() tests only this pointer, so it must be null after a failed open.
    database_.reset();
    LogFailure("Opening the package", error);
  }
}

void PackageDatabase::LogFailure(const std::string& what, uint32_t error) {
  // Lets callers such as Commit pass on a result without testing it first.
  if (error == platform::kDatabaseSuccess) return;
  log_.Write(what + " " + path_ + " failed with error " + std::to_string(error));
}

uint32_t PackageDatabase::Execute(platform::DatabaseView& view,
                                  const std::vector<QueryValue>& values) {
  uint32_t error = platform::kDatabaseSuccess;
  std::unique_ptr<platform::DatabaseRecord> record;
  if (!values.empty()) {
    record = database_->CreateRecord(static_cast<uint32_t>(values.size()));
    // Record fields count from 1 and the vector from 0. The first value that cannot be set ends
    // the loop, and its error is returned without executing the view.
    for (uint32_t field = 1; field <= values.size() && error == 0; ++field) {
      const QueryValue& value = values[field - 1];
      error = value.is_number ? record->SetInteger(field, value.number)
                              : record->SetString(field, value.text);
    }
  }
  return error == platform::kDatabaseSuccess ? view.Execute(record.get()) : error;
}

uint32_t PackageDatabase::Run(const std::string& query, const std::vector<QueryValue>& values,
                              bool quiet) {
  // Not logged here; a failed open was logged by the constructor.
  if (!is_open()) return platform::kDatabaseFunctionFailed;
  std::unique_ptr<platform::DatabaseView> view;
  uint32_t error = database_->OpenView(query, view);
  if (error == platform::kDatabaseSuccess) error = Execute(*view, values);
  // The log gets the query text with its "?" markers, not the values bound to them.
  if (!quiet) LogFailure("The query " + query + " on", error);
  return error;
}

// The view comes back executed but with no row fetched, so the caller's first Fetch gives the
// first row.
std::unique_ptr<platform::DatabaseView> PackageDatabase::Select(
    const std::string& query, const std::vector<QueryValue>& values) {
  if (!is_open()) return nullptr;
  std::unique_ptr<platform::DatabaseView> view;
  uint32_t error = database_->OpenView(query, view);
  if (error == platform::kDatabaseSuccess) error = Execute(*view, values);
  if (error == platform::kDatabaseSuccess) return view;
  LogFailure("The query " + query + " on", error);
  return nullptr;
}

std::unique_ptr<platform::SummaryInformation> PackageDatabase::Summary(uint32_t update_count) {
  if (!is_open()) return nullptr;
  std::unique_ptr<platform::SummaryInformation> summary;
  const uint32_t error = database_->GetSummaryInformation(update_count, summary);
  if (error == platform::kDatabaseSuccess) return summary;
  LogFailure("Reading the summary information of", error);
  return nullptr;
}

void PackageDatabase::Commit() {
  if (!is_open()) return;
  LogFailure("Committing the package", database_->Commit());
}

}  // namespace qex
