#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// Error codes of the database calls (Windows error codes).
inline constexpr uint32_t kDatabaseSuccess = 0;
inline constexpr uint32_t kDatabaseNoMoreItems = 259;
inline constexpr uint32_t kDatabaseFunctionFailed = 1627;
inline constexpr uint32_t kDatabaseBadQuerySyntax = 1615;
inline constexpr uint32_t kDatabaseInvalidParameter = 87;

// Modes of DatabaseView::Modify (Windows Installer's MSIMODIFY values).
inline constexpr int kModifyUpdate = 2;

// Summary information properties the engine reads and writes.
inline constexpr uint32_t kSummaryTemplate = 7;
inline constexpr uint32_t kSummaryRevisionNumber = 9;
inline constexpr uint32_t kSummaryWordCount = 15;

// A record: numbered fields from 1, each null, an integer or a text. Closed when destroyed.
class DatabaseRecord {
 public:
  virtual ~DatabaseRecord() = default;

  // The field as an integer; nullopt when it is null or not an integer.
  virtual std::optional<int32_t> GetInteger(uint32_t field) = 0;
  // The field as a text (an integer field as its digits; a null field as empty).
  virtual std::string GetString(uint32_t field) = 0;
  virtual uint32_t SetInteger(uint32_t field, int32_t value) = 0;
  virtual uint32_t SetString(uint32_t field, const std::string& value) = 0;
};

// A query on an open database; closed (view and handle) when destroyed. Every call returns a
// Windows error code (0 on success).
class DatabaseView {
 public:
  virtual ~DatabaseView() = default;

  // Runs the query; `parameters` (may be null) supplies the values of its "?" markers in order.
  virtual uint32_t Execute(DatabaseRecord* parameters) = 0;
  // The next row of a SELECT; kDatabaseNoMoreItems past the last.
  virtual uint32_t Fetch(std::unique_ptr<DatabaseRecord>& record) = 0;
  // Writes a fetched record back (mode kModifyUpdate: its row takes the record's fields).
  virtual uint32_t Modify(int mode, DatabaseRecord& record) = 0;
};

// The summary information stream of an open database; closed when destroyed.
class SummaryInformation {
 public:
  virtual ~SummaryInformation() = default;

  // A text or integer property; nullopt when it is missing or of another type.
  virtual std::optional<std::string> GetString(uint32_t property) = 0;
  virtual std::optional<int32_t> GetInteger(uint32_t property) = 0;
  virtual uint32_t SetString(uint32_t property, const std::string& value) = 0;
  virtual uint32_t SetInteger(uint32_t property, int32_t value) = 0;
  // Writes the changed properties into the database.
  virtual uint32_t Persist() = 0;
};

// An installer database opened in direct mode: changes are kept only when committed. Closed
// (without commit) when destroyed.
class InstallerDatabase {
 public:
  virtual ~InstallerDatabase() = default;

  virtual uint32_t OpenView(const std::string& query, std::unique_ptr<DatabaseView>& view) = 0;
  // A new record of `fields` null fields, for the parameters of a view.
  virtual std::unique_ptr<DatabaseRecord> CreateRecord(uint32_t fields) = 0;
  // The summary information, allowing up to `update_count` changed properties.
  virtual uint32_t GetSummaryInformation(uint32_t update_count,
                                         std::unique_ptr<SummaryInformation>& summary) = 0;
  virtual uint32_t Commit() = 0;
};

// Windows Installer's database access (msi.dll).
class InstallerDatabases {
 public:
  virtual ~InstallerDatabases() = default;

  // Opens the package file `path` in direct mode (read and write, written on commit).
  virtual uint32_t OpenDirect(const std::string& path,
                              std::unique_ptr<InstallerDatabase>& database) = 0;
  // Opens the package file `path` for reading only: its commit fails.
  virtual uint32_t OpenReadOnly(const std::string& path,
                                std::unique_ptr<InstallerDatabase>& database) = 0;
};

}  // namespace platform
