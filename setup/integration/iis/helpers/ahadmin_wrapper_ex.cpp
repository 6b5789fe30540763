// The IIS 7 library "ahadmin_wrapper_ex.dll": properties of any configuration section at a site
// or folder. The name is the section's path followed by the attribute's name
// ("system.webServer/directoryBrowse/enabled"); the location is the site's name followed by the
// folder's path. Failures answer FALSE, a property read failing leaves "!ERROR!".

#include <windows.h>

#include <cstdint>
#include <string>

#include "setup/integration/iis/helpers/app_host.h"
#include "setup/integration/iis/helpers/site_folders.h"
#include "setup/integration/iis/helpers/site_settings.h"

using ahadmin::AppHost;
using ahadmin::ComScope;
using ahadmin::Object;

namespace {

constexpr char kExErrorText[] = "!ERROR!";

std::string ExText(const char* text) { return text != nullptr ? text : ""; }

// The section of `name` at the site's folder, and the attribute's name.
std::pair<Object, std::string> SectionAttribute(const AppHost& host, int32_t site,
                                                const std::string& path, const std::string& name) {
  const auto section = ahadmin::SectionAndAttribute(name);
  if (!section) throw ahadmin::AppHostError("no section in " + name);
  const std::string location = ahadmin::FolderLocation(host, site, path);
  return {host.Section(section->first, location), section->second};
}

}  // namespace

extern "C" {

__declspec(dllexport) BOOL WINAPI
    GetIISPropertyEx(int32_t site, const char* path, const char* name, char* buffer, int32_t size) {
  ahadmin::CopyToBuffer(kExErrorText, buffer, size);
  try {
    const ComScope com;
    const AppHost host;
    const auto [section, attribute] = SectionAttribute(host, site, ExText(path), ExText(name));
    ahadmin::CopyToBuffer(ahadmin::TextOf(ahadmin::Attribute(section, attribute)), buffer, size);
    return TRUE;
  } catch (...) {
    return FALSE;
  }
}

__declspec(dllexport) BOOL WINAPI
    SetIISPropertyEx(int32_t site, const char* path, const char* name, const char* value) {
  try {
    const ComScope com;
    const AppHost host;
    const auto [section, attribute] = SectionAttribute(host, site, ExText(path), ExText(name));
    ahadmin::SetAttribute(section, attribute, ahadmin::Variant(ExText(value)));
    host.Commit();
    return TRUE;
  } catch (...) {
    return FALSE;
  }
}

}  // extern "C"
