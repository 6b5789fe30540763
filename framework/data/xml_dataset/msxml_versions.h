#pragma once

#include <functional>
#include <string>
#include <vector>

namespace framework::data {

// The MSXML libraries found in the system folder, of "msxml2.dll", "msxml3.dll",
// "msxml4.dll" and "msxml6.dll" in this order; "msxml4.dll" is never listed.
std::vector<std::string> InstalledMSXMLVersions(
    const std::string& system_folder, const std::function<bool(const std::string&)>& file_exists);

}  // namespace framework::data
