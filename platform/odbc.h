#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Requests of SQLConfigDataSource.
inline constexpr uint16_t kOdbcAddDsn = 1;
inline constexpr uint16_t kOdbcRemoveDsn = 3;
inline constexpr uint16_t kOdbcAddSystemDsn = 4;
inline constexpr uint16_t kOdbcRemoveSystemDsn = 6;

// The ODBC installer library (odbccp32).
class Odbc {
 public:
  virtual ~Odbc() = default;

  // Adds or removes a data source of `driver` (no window: nothing is asked). `attributes` are
  // "name=value" items, each ended by a NUL, the list by a second NUL. False, with the
  // installer's reason in `error_text`, when the request failed or the library or its function
  // is missing.
  virtual bool ConfigDataSource(uint16_t request, const std::string& driver,
                                const std::string& attributes, std::string& error_text) = 0;
};

}  // namespace platform
