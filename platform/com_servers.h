#pragma once

#include <string>

namespace platform {

// Registration of COM libraries in the calling process. Each call initializes OLE and makes the
// library's folder the current folder for its duration.
class ComServers {
 public:
  virtual ~ComServers() = default;

  // Loads a type library and registers it (its help file's folder as help folder) or
  // unregisters it by its identifier, version, locale and platform (UnRegisterTypeLib, bound at
  // run time). False when the library cannot be loaded or the system call fails or is missing.
  virtual bool RegisterTypeLibrary(const std::string& file, bool register_it) = 0;
  // Loads a library and calls DllRegisterServer or DllUnregisterServer. True when the entry
  // exists and answers S_OK.
  virtual bool CallServerRegistration(const std::string& file, bool register_it) = 0;
};

}  // namespace platform
