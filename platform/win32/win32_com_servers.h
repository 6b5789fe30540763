/*
 * Declares the Windows registration of type libraries and COM servers.
 */
#pragma once

#include "platform/com_servers.h"
#include "platform/win32/lazy_library.h"

namespace platform {

class Win32ComServers : public ComServers {
 public:
  bool RegisterTypeLibrary(const std::string& file, bool register_it) override;
  bool CallServerRegistration(const std::string& file, bool register_it) override;

 private:
  // Expects the OLE and folder setup that RegisterTypeLibrary makes before calling it.
  bool TypeLibraryCall(const std::string& file, bool register_it);

  LazyLibrary oleaut32_{"oleaut32.dll"};
};

}  // namespace platform
