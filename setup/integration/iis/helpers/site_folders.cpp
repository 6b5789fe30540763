/*
 * Turns a FolderSettings into elements and section values of the server's configuration, through
 * the AppHost the caller passes in. CreateFolder works in two stages: it puts the folder's element
 * under the site and commits, then writes the sections at the folder's location and commits again.
 * Both stages take the path through FolderUrl, so the element and its location agree. Nothing is
 * kept between calls, and an error from the host goes straight to the caller.
 */
#include "setup/integration/iis/helpers/site_folders.h"

#include <optional>
#include <vector>

namespace ahadmin {
namespace {

// Leaves the commit to CreateFolder. Attributes are overwritten on each run, but list entries are
// only added or updated, so documents and MIME maps from an earlier run stay.
void SetFolderConfiguration(const AppHost& host, const std::string& location,
                            const FolderSettings& settings) {
  SetAttribute(host.Section("system.webServer/handlers", location), "accessPolicy",
               Variant(AccessPolicy(settings)));
  SetAttribute(host.Section("system.webServer/directoryBrowse", location), "enabled",
               Variant(settings.dir_browsing));
  // The attribute is the opposite of the setting: logging true writes dontLog false.
  SetAttribute(host.Section("system.webServer/httpLogging", location), "dontLog",
               Variant(!settings.logging));
  const Object documents = host.Section("system.webServer/defaultDocument", location);
  SetAttribute(documents, "enabled", Variant(settings.default_doc_enabled));
  const Object files = Child(documents, "files").GetMember("Collection");
  for (const std::string& document : CommaItems(settings.default_doc)) {
    FindOrAdd(files, "add", {{"value", document}});
  }
  const Object content = host.Section("system.webServer/staticContent", location);
  // An empty footer only switches the footer off; a footer text stored earlier is not touched.
  SetAttribute(content, "enableDocFooter", Variant(!settings.doc_footer.empty()));
  if (!settings.doc_footer.empty()) {
    SetAttribute(content, "defaultDocFooter", Variant(settings.doc_footer));
  }
  const Object mime_maps = content.GetMember("Collection");
  for (const std::string& item : CommaItems(settings.mime_maps)) {
    const auto [extension, type] = MimeMapOf(item);
    // Keyed by the extension alone, so ".q=text/q" changes the type of an existing ".q" entry
    // instead of adding a second one.
    FindOrAdd(mime_maps, "mimeMap", {{"fileExtension", extension}}, {{"mimeType", type}});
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

Object SiteElement(const AppHost& host, int32_t site) {
  const std::optional<Object> element = host.FindSite(site);
  if (!element) throw AppHostError("no site " + std::to_string(site));
  return *element;
}

// For a site named "Shop" the path "\store\" gives "Shop/store", and the root gives "Shop" without
// a slash at the end.
std::string FolderLocation(const AppHost& host, int32_t site, const std::string& path) {
  const std::string name = TextOf(Attribute(SiteElement(host, site), "name"));
  const std::string url = FolderUrl(path);
  return url == "/" ? name : name + url;
}

void CreateFolder(const AppHost& host, int32_t site, const FolderSettings& settings) {
  const Object element = SiteElement(host, site);
  const std::string url = FolderUrl(settings.path);
  const Object applications = element.GetMember("Collection");
  const Attributes physical_path = {{"physicalPath", settings.physical_path}};
  if (settings.application != 0) {
    Attributes pool;
    if (!settings.app_pool.empty()) {
      const Object pools =
          host.Section("system.applicationHost/applicationPools").GetMember("Collection");
      // The pool is there before the application names it. Without app_pool the attributes stay
      // empty, and an existing application is not given another pool.
      FindOrAdd(pools, "add", {{"name", settings.app_pool}});
      pool = {{"applicationPool", settings.app_pool}};
    }
    const Object application = FindOrAdd(applications, "application", {{"path", url}}, pool);
    // The physical path belongs to the application's own "/" directory, whose path counts from the
    // application and not from the site.
    FindOrAdd(application.GetMember("Collection"), "virtualDirectory", {{"path", "/"}},
              physical_path);
  } else {
    const Object root = FindOrAdd(applications, "application", {{"path", "/"}});
    FindOrAdd(root.GetMember("Collection"), "virtualDirectory", {{"path", url}}, physical_path);
  }
  // Stores the folder before the sections at its location are written, so a failure after this
  // point leaves the folder in place.
  host.Commit();
  SetFolderConfiguration(host, FolderLocation(host, site, settings.path), settings);
  host.Commit();
}

}  // namespace ahadmin
