#pragma once

#include <map>
#include <string>
#include <vector>

namespace qex::e2e {

// The project's test COM servers, copied beside the test program: the IIS metabase
// (tests/iis_server) and the IIS 7 administration objects (tests/app_host_server).
inline constexpr char kIisServer[] = "test_iis_server.dll";
inline constexpr char kAppHostServer[] = "test_app_host_server.dll";

// Calls a registration entry ("DllRegisterServer", "DllUnregisterServer") of the server `file`
// in this process: the server registers itself in the prefix. False when the library, the entry
// or the registration fails.
bool CallServerEntry(const char* file, const char* entry);

// The lines of a server's state file, each split at its tabs.
std::vector<std::vector<std::string>> TabSeparatedLines(const std::string& path);

// The value stored under `key`; "(missing)" when there is none.
std::string At(const std::map<std::string, std::string>& stored, const std::string& key);

}  // namespace qex::e2e
