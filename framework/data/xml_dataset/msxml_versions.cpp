/*
 * Probes the system folder for known MSXML libraries through the caller's file check and returns
 * the names found, in probing order.
 */
#include "framework/data/xml_dataset/msxml_versions.h"

namespace framework::data {

std::vector<std::string> InstalledMSXMLVersions(
    const std::string& system_folder, const std::function<bool(const std::string&)>& file_exists) {
  std::vector<std::string> found;
  for (const char* name : {"msxml2.dll", "msxml3.dll", "msxml4.dll", "msxml6.dll"}) {
    if (file_exists(system_folder + "\\" + name)) found.emplace_back(name);
  }
  // Dropped even when the file exists.
  std::erase(found, "msxml4.dll");
  return found;
}

}  // namespace framework::data
