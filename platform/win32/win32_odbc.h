#pragma once

#include "platform/odbc.h"
#include "platform/win32/lazy_library.h"

namespace platform {

class Win32Odbc : public Odbc {
 public:
  bool ConfigDataSource(uint16_t request, const std::string& driver, const std::string& attributes,
                        std::string& error_text) override;

 private:
  // Loaded the first time a data source is configured.
  LazyLibrary odbccp32_{"odbccp32.dll"};
};

}  // namespace platform
