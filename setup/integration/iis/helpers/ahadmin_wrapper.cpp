// The IIS 7 library "ahadmin_wrapper.dll": the IIS operations of the setup program on IIS 7 and
// later, over the configuration objects of the server (app_host.h). Every export catches its
// failures: truth answers are FALSE, texts "!ERROR!" (a property) or empty, integers -1 (0 for a
// site index). Texts are ANSI; a text answer is cut to the caller's buffer and terminated. Each
// export can run again with the same arguments (a repair, a second run): creating a site, a
// folder or a pool that exists updates it, deleting one that is gone succeeds.

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "setup/integration/iis/helpers/app_host.h"
#include "setup/integration/iis/helpers/site_folders.h"
#include "setup/integration/iis/helpers/site_settings.h"

using ahadmin::AppHost;
using ahadmin::ComScope;
using ahadmin::Object;
using ahadmin::Variant;

namespace {

constexpr char kSiteSeparator[] = "$NEWLINE$";
constexpr char kErrorText[] = "!ERROR!";

std::string Text(const char* text) { return text != nullptr ? text : ""; }

// The site to write: the one with the number given or, when the number text is not a number,
// the one of that name (IIS 7 site names are unique), so that a second run of the same creation
// finds it; else a new one under that number or the first free one.
Object SiteToWrite(const AppHost& host, const std::string& comment, const std::string& number) {
  const std::optional<int32_t> given = ahadmin::SiteNumberOf(number);
  const std::optional<Object> found = given ? host.FindSite(*given) : host.FindSiteByName(comment);
  if (found) return *found;
  const int32_t id = given ? *given : host.FreeSiteId();
  return ahadmin::AddElement(host.Sites(), "site", {{"name", comment}, {"id", std::to_string(id)}});
}

// Makes `information` the site's one binding of `protocol`, as the metabase's ServerBindings and
// SecureBindings are replaced: the protocol's other bindings go, an equal one stays.
void SetBinding(const Object& site, const std::string& protocol, const std::string& information) {
  const Object bindings = ahadmin::Child(site, "bindings").GetMember("Collection");
  bool kept = false;
  for (int32_t index = ahadmin::Count(bindings) - 1; index >= 0; --index) {
    const Object binding = ahadmin::Item(bindings, index);
    if (!ahadmin::SameKey(ahadmin::TextOf(ahadmin::Attribute(binding, "protocol")), protocol)) {
      continue;
    }
    if (!kept &&
        ahadmin::SameKey(ahadmin::TextOf(ahadmin::Attribute(binding, "bindingInformation")),
                         information)) {
      kept = true;
      continue;
    }
    std::vector<Variant> arguments;
    arguments.emplace_back(index);
    bindings.Call("DeleteElement", std::move(arguments));
  }
  if (!kept) {
    ahadmin::AddElement(bindings, "binding",
                        {{"protocol", protocol}, {"bindingInformation", information}});
  }
}

// Creates the site, or updates the one a former run created.
void CreateSite(const AppHost& host, const std::string& comment, const std::string& number,
                const std::string& ip, const std::string& header, const std::string& port,
                const std::string& ssl_port, int32_t timeout, bool keep_alive, bool logging,
                bool asp, bool exe, bool unlimited, bool start, int32_t max_connections) {
  const Object site = SiteToWrite(host, comment, number);
  ahadmin::SetAttribute(site, "name", Variant(comment));
  ahadmin::SetAttribute(site, "serverAutoStart", Variant(start));
  if (!port.empty()) SetBinding(site, "http", ahadmin::BindingInformation(ip, port, header));
  if (!ssl_port.empty()) {
    SetBinding(site, "https", ahadmin::BindingInformation(ip, ssl_port, header));
  }
  const Object limits = ahadmin::Child(site, "limits");
  ahadmin::SetAttribute(limits, "connectionTimeout", Variant(ahadmin::TimeSpanText(timeout)));
  ahadmin::SetAttribute(limits, "maxConnections",
                        Variant(ahadmin::MaxConnectionsText(unlimited, max_connections)));
  ahadmin::SetAttribute(ahadmin::Child(site, "logFile"), "enabled", Variant(logging));
  // The site's root: an application at "/" over the default content folder.
  const Object applications = site.GetMember("Collection");
  if (ahadmin::FindIndex(applications, {{"path", "/"}}) < 0) {
    const Object root = ahadmin::AddElement(applications, "application", {{"path", "/"}});
    ahadmin::AddElement(root.GetMember("Collection"), "virtualDirectory",
                        {{"path", "/"}, {"physicalPath", "%SystemDrive%\\inetpub\\wwwroot"}});
  }
  host.Commit();
  ahadmin::SetAttribute(host.Section("system.webServer/httpProtocol", comment), "allowKeepAlive",
                        Variant(keep_alive));
  if (asp || exe) {
    const Object restrictions = host.Section("system.webServer/security/isapiCgiRestriction");
    if (exe) ahadmin::SetAttribute(restrictions, "notListedCgisAllowed", Variant(true));
    if (asp) {
      ahadmin::FindOrAdd(restrictions.GetMember("Collection"), "add",
                         {{"path", "%windir%\\system32\\inetsrv\\asp.dll"}}, {{"allowed", "true"}});
    }
  }
  host.Commit();
}

std::string SiteList(const AppHost& host) {
  const Object sites = host.Sites();
  std::string list;
  const int32_t count = ahadmin::Count(sites);
  for (int32_t index = 0; index < count; ++index) {
    if (!list.empty()) list += kSiteSeparator;
    list += ahadmin::TextOf(ahadmin::Attribute(ahadmin::Item(sites, index), "name"));
  }
  return list;
}

// The element of the site (`path` empty) or of its folder: the application at "/path", else the
// virtual folder "/path" of the root application.
Object SiteOrFolder(const AppHost& host, int32_t site, const std::string& path) {
  const Object element = ahadmin::SiteElement(host, site);
  if (path.empty()) return element;
  const std::string url = ahadmin::FolderUrl(path);
  const Object applications = element.GetMember("Collection");
  const int32_t application = ahadmin::FindIndex(applications, {{"path", url}});
  if (application >= 0) return ahadmin::Item(applications, application);
  const int32_t root = ahadmin::FindIndex(applications, {{"path", "/"}});
  if (root < 0) throw ahadmin::AppHostError("the site has no root");
  const Object folders = ahadmin::Item(applications, root).GetMember("Collection");
  const int32_t folder = ahadmin::FindIndex(folders, {{"path", url}});
  if (folder < 0) throw ahadmin::AppHostError("no folder " + url);
  return ahadmin::Item(folders, folder);
}

// Deletes the application at "/path", else the virtual folder "/path" of the root application;
// a folder that is not there is deleted already.
void DeleteFolder(const AppHost& host, int32_t site, const std::string& path) {
  const std::string url = ahadmin::FolderUrl(path);
  Object collection = ahadmin::SiteElement(host, site).GetMember("Collection");
  int32_t index = ahadmin::FindIndex(collection, {{"path", url}});
  if (index < 0) {
    const int32_t root = ahadmin::FindIndex(collection, {{"path", "/"}});
    if (root < 0) return;
    collection = ahadmin::Item(collection, root).GetMember("Collection");
    index = ahadmin::FindIndex(collection, {{"path", url}});
    if (index < 0) return;
  }
  std::vector<Variant> arguments;
  arguments.emplace_back(index);
  collection.Call("DeleteElement", std::move(arguments));
  host.Commit();
}

// Runs `steps`; FALSE when they raise.
template <typename Steps>
BOOL Attempt(Steps&& steps) {
  try {
    const ComScope com;
    const AppHost host;
    return steps(host) ? TRUE : FALSE;
  } catch (...) {
    return FALSE;
  }
}

}  // namespace

extern "C" {

__declspec(dllexport) BOOL WINAPI
    CreateIISSite(const char* server_comment, const char* site_number, const char* ip_address,
                  const char* host_header, const char* port, const char* ssl_port,
                  int32_t connection_timeout, int32_t allow_keep_alive, int32_t enable_logging,
                  int32_t enable_asp, int32_t enable_exe, int32_t unlimited_connections,
                  int32_t extra_switch, int32_t max_connections,
                  int32_t /*server_size: IIS 7 has no such setting*/) {
  return Attempt([&](const AppHost& host) {
    // The extra switch starts the site with the server.
    CreateSite(host, Text(server_comment), Text(site_number), Text(ip_address), Text(host_header),
               Text(port), Text(ssl_port), connection_timeout, allow_keep_alive != 0,
               enable_logging != 0, enable_asp != 0, enable_exe != 0, unlimited_connections != 0,
               extra_switch != 0, max_connections);
    return true;
  });
}

__declspec(dllexport) BOOL WINAPI GetIISSiteList(char* buffer, int32_t size) {
  ahadmin::CopyToBuffer("", buffer, size);
  return Attempt([&](const AppHost& host) {
    ahadmin::CopyToBuffer(SiteList(host), buffer, size);
    return true;
  });
}

__declspec(dllexport) BOOL WINAPI
    GetIISProperty(int32_t site, const char* path, const char* name, char* buffer, int32_t size) {
  ahadmin::CopyToBuffer(kErrorText, buffer, size);
  return Attempt([&](const AppHost& host) {
    const Object element = SiteOrFolder(host, site, Text(path));
    ahadmin::CopyToBuffer(ahadmin::TextOf(ahadmin::Attribute(element, Text(name))), buffer, size);
    return true;
  });
}

__declspec(dllexport) BOOL WINAPI
    SetIISProperty(int32_t site, const char* path, const char* name, const char* value) {
  return Attempt([&](const AppHost& host) {
    ahadmin::SetAttribute(SiteOrFolder(host, site, Text(path)), Text(name), Variant(Text(value)));
    host.Commit();
    return true;
  });
}

__declspec(dllexport) BOOL WINAPI
    CreateIISSiteFolder(const char* path, int32_t site, const char* physical_path,
                        int32_t access_source, int32_t access_read, int32_t access_write,
                        int32_t enable_dir_browsing, int32_t enable_logging,
                        int32_t /*content_indexed: IIS 7 has no such setting*/, int32_t application,
                        int32_t execute_permissions, int32_t enable_default_doc,
                        const char* default_doc, const char* doc_footer, int32_t auth_anonymous,
                        int32_t auth_ntlm, int32_t auth_basic, const char* mime_maps,
                        const char* app_pool) {
  return Attempt([&](const AppHost& host) {
    ahadmin::FolderSettings settings;
    settings.path = Text(path);
    settings.physical_path = Text(physical_path);
    settings.access_source = access_source != 0;
    settings.access_read = access_read != 0;
    settings.access_write = access_write != 0;
    settings.dir_browsing = enable_dir_browsing != 0;
    settings.logging = enable_logging != 0;
    settings.application = application;
    settings.execute_permissions = execute_permissions;
    settings.default_doc_enabled = enable_default_doc != 0;
    settings.default_doc = Text(default_doc);
    settings.doc_footer = Text(doc_footer);
    settings.anonymous = auth_anonymous != 0;
    settings.windows = auth_ntlm != 0;
    settings.basic = auth_basic != 0;
    settings.mime_maps = Text(mime_maps);
    settings.app_pool = Text(app_pool);
    ahadmin::CreateFolder(host, site, settings);
    return true;
  });
}

__declspec(dllexport) BOOL WINAPI DeleteIISSiteFolder(int32_t site, const char* path) {
  return Attempt([&](const AppHost& host) {
    DeleteFolder(host, site, Text(path));
    return true;
  });
}

__declspec(dllexport) BOOL WINAPI GetIISAnonUser(char* buffer, int32_t size) {
  ahadmin::CopyToBuffer("", buffer, size);
  return Attempt([&](const AppHost& host) {
    const Object anonymous =
        host.Section("system.webServer/security/authentication/anonymousAuthentication");
    ahadmin::CopyToBuffer(ahadmin::TextOf(ahadmin::Attribute(anonymous, "userName")), buffer, size);
    return true;
  });
}

__declspec(dllexport) BOOL WINAPI GetIISSiteIndex(const char* server_comment, int32_t* index) {
  if (index == nullptr) return FALSE;
  *index = 0;
  return Attempt([&](const AppHost& host) {
    const std::optional<Object> site = host.FindSiteByName(Text(server_comment));
    if (site) *index = ahadmin::NumberOf(ahadmin::Attribute(*site, "id"));
    return site.has_value();
  });
}

// A site that is not there is deleted already.
__declspec(dllexport) BOOL WINAPI DeleteIISSite(int32_t site) {
  return Attempt([&](const AppHost& host) {
    const Object sites = host.Sites();
    const int32_t index = ahadmin::FindIndex(sites, {{"id", std::to_string(site)}});
    if (index < 0) return true;
    std::vector<Variant> arguments;
    arguments.emplace_back(index);
    sites.Call("DeleteElement", std::move(arguments));
    host.Commit();
    return true;
  });
}

// IIS 7 sites cannot pause: pause stops the site, continue starts it. A site already in the
// state asked for is left as it is (IIS refuses to start a started site).
__declspec(dllexport) BOOL WINAPI ControlIISSite(int32_t site, int32_t command) {
  return Attempt([&](const AppHost& host) {
    const std::optional<ahadmin::SiteCommand> action = ahadmin::SiteCommandOf(command);
    const std::optional<Object> element = host.FindSite(site);
    if (!action || !element) return false;
    if (ahadmin::NumberOf(ahadmin::Attribute(*element, "state")) == action->state) return true;
    std::vector<Variant> name;
    name.emplace_back(std::string(action->method));
    element->GetMember("Methods")
        .GetMember("Item", std::move(name))
        .CallMember("CreateInstance")
        .Call("Execute");
    return true;
  });
}

__declspec(dllexport) BOOL WINAPI GetIISUniqueAccountID(int32_t* id) {
  if (id == nullptr) return FALSE;
  *id = -1;
  return Attempt([&](const AppHost& host) {
    *id = host.FreeSiteId();
    return true;
  });
}

// The state as the metabase numbers it: 1 starting, 2 started, 3 stopping, 4 stopped.
__declspec(dllexport) BOOL WINAPI GetIISSiteState(int32_t site, int32_t* state) {
  if (state == nullptr) return FALSE;
  *state = -1;
  return Attempt([&](const AppHost& host) {
    const std::optional<Object> element = host.FindSite(site);
    if (!element) return false;
    const std::optional<int32_t> metabase_state =
        ahadmin::MetabaseSiteState(ahadmin::NumberOf(ahadmin::Attribute(*element, "state")));
    if (!metabase_state) return false;
    *state = *metabase_state;
    return true;
  });
}

}  // extern "C"
