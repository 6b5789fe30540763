#include "setup/integration/iis/helpers/site_folders.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace ahadmin {
namespace {

std::vector<std::string> CommaItems(const std::string& text) {
  std::vector<std::string> items;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t comma = std::min(text.find(',', start), text.size());
    std::string item = text.substr(start, comma - start);
    const size_t first = item.find_first_not_of(' ');
    const size_t last = item.find_last_not_of(' ');
    if (first != std::string::npos) items.push_back(item.substr(first, last - first + 1));
    start = comma + 1;
  }
  return items;
}

// The element of `collection` whose `key` is `value`, added with it when missing.
Object FindOrAdd(const Object& collection, const std::string& element_name, const std::string& key,
                 const std::string& value) {
  const int32_t index = FindIndex(collection, key, value);
  if (index >= 0) return Item(collection, index);
  return AddElement(collection, element_name, {{key, value}});
}

Object SiteElement(const AppHost& host, int32_t site) {
  const std::optional<Object> element = host.FindSite(site);
  if (!element) throw AppHostError("no site " + std::to_string(site));
  return *element;
}

std::string AccessPolicy(const FolderSettings& settings) {
  std::string policy;
  const auto add = [&](bool on, const char* flag) {
    if (!on) return;
    if (!policy.empty()) policy += ", ";
    policy += flag;
  };
  add(settings.access_read, "Read");
  add(settings.access_write, "Write");
  add(settings.access_source, "Source");
  add(settings.execute_permissions > 0, "Script");
  add(settings.execute_permissions > 1, "Execute");
  return policy.empty() ? "None" : policy;
}

void SetFolderConfiguration(const AppHost& host, const std::string& location,
                            const FolderSettings& settings) {
  SetAttribute(host.Section("system.webServer/handlers", location), "accessPolicy",
               Variant(AccessPolicy(settings)));
  SetAttribute(host.Section("system.webServer/directoryBrowse", location), "enabled",
               Variant(settings.dir_browsing));
  SetAttribute(host.Section("system.webServer/httpLogging", location), "dontLog",
               Variant(!settings.logging));
  const Object documents = host.Section("system.webServer/defaultDocument", location);
  SetAttribute(documents, "enabled", Variant(settings.default_doc_enabled));
  const Object files = Child(documents, "files").GetMember("Collection");
  for (const std::string& document : CommaItems(settings.default_doc)) {
    FindOrAdd(files, "add", "value", document);
  }
  const Object content = host.Section("system.webServer/staticContent", location);
  SetAttribute(content, "enableDocFooter", Variant(!settings.doc_footer.empty()));
  if (!settings.doc_footer.empty()) {
    SetAttribute(content, "defaultDocFooter", Variant(settings.doc_footer));
  }
  const Object mime_maps = content.GetMember("Collection");
  for (const std::string& item : CommaItems(settings.mime_maps)) {
    const size_t equals = item.find('=');
    const std::string extension = item.substr(0, equals);
    const std::string type = equals == std::string::npos ? std::string() : item.substr(equals + 1);
    SetAttribute(FindOrAdd(mime_maps, "mimeMap", "fileExtension", extension), "mimeType",
                 Variant(type));
  }
  const std::string authentication = "system.webServer/security/authentication/";
  SetAttribute(host.Section(authentication + "anonymousAuthentication", location), "enabled",
               Variant(settings.anonymous));
  SetAttribute(host.Section(authentication + "windowsAuthentication", location), "enabled",
               Variant(settings.windows));
  SetAttribute(host.Section(authentication + "basicAuthentication", location), "enabled",
               Variant(settings.basic));
}

}  // namespace

std::string FolderUrl(const std::string& path) {
  std::string url;
  for (const char c : path) url += c == '\\' ? '/' : c;
  const size_t first = url.find_first_not_of('/');
  if (first == std::string::npos) return "/";
  const size_t last = url.find_last_not_of('/');
  return "/" + url.substr(first, last - first + 1);
}

std::string FolderLocation(const AppHost& host, int32_t site, const std::string& path) {
  const std::string name = TextOf(Attribute(SiteElement(host, site), "name"));
  const std::string url = FolderUrl(path);
  return url == "/" ? name : name + url;
}

void CreateFolder(const AppHost& host, int32_t site, const FolderSettings& settings) {
  const Object element = SiteElement(host, site);
  const std::string url = FolderUrl(settings.path);
  const Object applications = element.GetMember("Collection");
  Object folder;
  if (settings.application != 0) {
    if (!settings.app_pool.empty()) {
      const Object pools =
          host.Section("system.applicationHost/applicationPools").GetMember("Collection");
      FindOrAdd(pools, "add", "name", settings.app_pool);
    }
    const Object application = FindOrAdd(applications, "application", "path", url);
    if (!settings.app_pool.empty()) {
      SetAttribute(application, "applicationPool", Variant(settings.app_pool));
    }
    folder = FindOrAdd(application.GetMember("Collection"), "virtualDirectory", "path", "/");
  } else {
    const Object root = FindOrAdd(applications, "application", "path", "/");
    folder = FindOrAdd(root.GetMember("Collection"), "virtualDirectory", "path", url);
  }
  SetAttribute(folder, "physicalPath", Variant(settings.physical_path));
  host.Commit();
  SetFolderConfiguration(host, FolderLocation(host, site, settings.path), settings);
  host.Commit();
}

}  // namespace ahadmin
