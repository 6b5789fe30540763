/*
 * Carries out the setup's IIS operations in one of two ways. Each operation first asks
 * UseIISHelper; on IIS 7 and later with the helper libraries available the matching IisHelper
 * function does the work, otherwise the steps here go through the ADSI objects. Those steps open
 * the namespace, the web service and, where needed, the site anew for each operation, and run
 * inside Attempt, which logs an exception and returns the operation's failure value. Changes made
 * with Put are stored by SetInfo, so the order of these calls decides what remains after a
 * failure.
 */
#include "setup/integration/iis/iis_admin.h"

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/iis_admin.h"
#include "setup/integration/iis/iis_helpers.h"
#include "setup/system/registry_readers.h"
#include "setup/text/comma_text.h"
#include "setup/text/number_text.h"
#include "setup/text/text.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

using platform::AdsiError;
using platform::AdsiObject;
using platform::AdsiValue;

constexpr char kInetStpKey[] = "SOFTWARE\\Microsoft\\INetStp";
// IIS 7.0 as MajorVersion x 10 + MinorVersion: from there on the IIS 7 libraries do the work.
constexpr int64_t kIisHelperVersion = 70;
constexpr char kWebServerClass[] = "IIsWebServer";
constexpr char kVirtualDirClass[] = "IIsWebVirtualDir";
constexpr char kSiteListSeparator[] = "$NEWLINE$";

// The objects an operation works on: the namespace, the web service of the IIS host and, for
// the operations on a site, the site.
struct IisObjects {
  // Members are destroyed in reverse order, so the site is released before the service and the
  // service before the namespace.
  std::unique_ptr<AdsiObject> space;
  std::unique_ptr<AdsiObject> service;
  std::unique_ptr<AdsiObject> site;
};

// Raises AdsiError and is therefore called inside Attempt. Only a failure to create the namespace
// gets the added text; an error from looking up the service passes on as it is.
IisObjects OpenWebService(RunContext& ctx) {
  IisObjects objects;
  try {
    objects.space = ctx.seams.iis_admin->CreateNamespace();
  } catch (const AdsiError& error) {
    throw AdsiError(std::string("IIS could not be reached: ") + error.what());
  }
  objects.service = objects.space->GetChildObject("IIsWebService", ctx.Iis.IisHost + "/w3svc");
  return objects;
}

IisObjects OpenSite(RunContext& ctx, int32_t site) {
  IisObjects objects = OpenWebService(ctx);
  objects.site = objects.service->GetChildObject(kWebServerClass, std::to_string(site));
  return objects;
}

// Numbers become decimal text, which IISGetSiteState and IISGetSiteIndex parse back with StrToInt.
std::string AdsiValueText(const AdsiValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* number = std::get_if<int32_t>(&value)) return std::to_string(*number);
  return std::get<bool>(value) ? "True" : "False";
}

// An empty path names the site's root folder "Root"; "shop/store" gives "Root/shop/store".
std::string FolderPath(const std::string& path) { return path.empty() ? "Root" : "Root/" + path; }

// The object of `class_name` at `name` under `parent`, created when it cannot be had.
std::unique_ptr<AdsiObject> GetOrCreate(AdsiObject& parent, const std::string& class_name,
                                        const std::string& name) {
  // Any AdsiError counts as absence. If the lookup failed for another reason, an error from Create
  // reaches the caller. A created object still needs the caller's SetInfo.
  try {
    return parent.GetChildObject(class_name, name);
  } catch (const AdsiError&) {
    return parent.Create(class_name, name);
  }
}

// Runs one operation's steps; a failure of any step is written to the debug log and gives
// `failure`.
template <typename Result, typename Steps>
Result Attempt(DebugLog& log, std::string_view operation, Result failure, Steps&& steps) {
  try {
    return steps();
  } catch (const std::exception& error) {
    log.Write(std::string(operation) + " failed: " + error.what());
    return failure;
  }
}

// The web service has children that are not sites, so loops over them filter by class.
bool IsWebServer(AdsiObject& child) {
  return SameTextAscii(AdsiValueText(child.Property("Class")), kWebServerClass);
}

// Puts a truth value as the metabase's numbers: -1 true, 0 false.
int32_t MetabaseTruth(bool value) { return value ? -1 : 0; }

// The mode of AppCreate2 for an application kind: 0 in-process, 2 pooled, 1 out-of-process.
std::optional<int32_t> ApplicationMode(int32_t application) {
  // Kinds outside 1 to 3, 0 among them, give nullopt, and IISCreateVirtualFolder then makes no
  // application.
  switch (application) {
    case 1:
      return 0;
    case 2:
      return 2;
    case 3:
      return 1;
    default:
      return std::nullopt;
  }
}

// Creates the application pool when it does not exist; its own failures are ignored.
void EnsureAppPool(DebugLog& log, AdsiObject& service, const std::string& pool) {
  try {
    std::unique_ptr<AdsiObject> pools = service.GetChildObject("IISApplicationPools", "AppPools");
    // The inner handler takes a failed lookup as a missing pool. An error from Create or SetInfo
    // there goes to the outer handler, is logged, and the folder is still set up.
    try {
      pools->GetChildObject("IISApplicationPool", pool);
    } catch (const AdsiError&) {
      pools->Create("IISApplicationPool", pool)->SetInfo();
    }
  } catch (const AdsiError& error) {
    log.Write("IIS application pool " + pool + " not created: " + error.what());
  }
}

void AddMimeMaps(AdsiObject& folder, const std::string& mime_maps) {
  for (const std::string& item : FromCommaText(mime_maps)) {
    // Without "=" the position is npos, so substr(0, npos) gives the whole item as the extension
    // and the type stays empty.
    const size_t equals = item.find('=');
    const std::string extension = item.substr(0, equals);
    const std::string type = equals == std::string::npos ? std::string() : item.substr(equals + 1);
    folder.AddMimeMap(extension, type);
    // Stored item by item, so maps added before a failing one are kept.
    folder.SetInfo();
  }
}

// Deletes the temporary site of IISGetAnonymousUser when it goes out of scope, whatever
// happened after the site was created.
class TemporarySite {
 public:
  // Keeps references only, so the log and the service must outlive this object.
  TemporarySite(DebugLog& log, AdsiObject& service, int32_t number)
      : log_(log), service_(service), number_(number) {}
  // A copy would delete the same site a second time.
  TemporarySite(const TemporarySite&) = delete;
  TemporarySite& operator=(const TemporarySite&) = delete;
  ~TemporarySite() {
    // An exception leaving a destructor ends the program, so a failed deletion is only logged.
    try {
      service_.Delete(kWebServerClass, std::to_string(number_));
    } catch (const std::exception& error) {
      log_.Write("IIS temporary site " + std::to_string(number_) + " not deleted: " + error.what());
    }
  }

 private:
  DebugLog& log_;
  AdsiObject& service_;
  int32_t number_;
};

}  // namespace

std::optional<int64_t> InstalledIisVersion(platform::Registry& registry, uint32_t view_flag,
                                           bool values_required) {
  constexpr platform::RootKey kRoot = platform::RootKey::kLocalMachine;
  // Without the key there is no IIS, whatever values_required says.
  if (!RegKeyExists(registry, view_flag, kRoot, kInetStpKey)) return std::nullopt;
  uint32_t error = 0;
  uint32_t major = 0;
  uint32_t minor = 0;
  const bool has_major =
      RegReadDWord(registry, view_flag, kRoot, kInetStpKey, "MajorVersion", error, major);
  const bool has_minor =
      RegReadDWord(registry, view_flag, kRoot, kInetStpKey, "MinorVersion", error, minor);
  // When the values are not required, one that could not be read does not prevent an answer; both
  // variables start at 0.
  if (values_required && !(has_major && has_minor)) return std::nullopt;
  // Widened before multiplying so that a large value cannot overflow 32 bits: 7 and 5 give 75, 10
  // and 0 give 100.
  return int64_t{major} * 10 + minor;
}

// Without both version values, or below 70, the ADSI way is taken. The libraries are extracted
// when HelperFolder is still empty, and a failed extraction also leads to the ADSI way.
bool UseIISHelper(RunContext& ctx) {
  const std::optional<int64_t> version =
      InstalledIisVersion(*ctx.seams.registry, ctx.Views.RegistryViewFlag, true);
  if (!version || *version < kIisHelperVersion) return false;
  if (!ctx.Iis.HelperFolder.empty()) return true;
  return ExtractIISHelpers(ctx, GetVariable(ctx.VariableStore, "SUPPORTDIR"));
}

int32_t IISGetFreeSiteId(RunContext& ctx) {
  if (UseIISHelper(ctx)) return IisHelperGetFreeSiteId(ctx);
  return Attempt(ctx.Log, "IISGetFreeSiteId", int32_t{-1}, [&] {
    // Outside the inner try on purpose: an IIS that cannot be reached must give -1 and not look
    // like a free number 1.
    IisObjects objects = OpenWebService(ctx);
    // Counts up until a lookup fails: with sites 1, 2 and 4 the answer is 3. That failure is the
    // loop's normal end.
    for (int32_t number = 1;; ++number) {
      try {
        objects.service->GetChildObject(kWebServerClass, std::to_string(number));
      } catch (const AdsiError&) {
        return number;
      }
    }
  });
}

bool IISCreateSite(RunContext& ctx, const IisSiteSettings& settings) {
  if (UseIISHelper(ctx)) return IisHelperCreateSite(ctx, settings);
  return Attempt(ctx.Log, "IISCreateSite", false, [&] {
    // A text that is not a number, such as an empty one, asks for the first free number. A given
    // number that is already in use updates that site.
    const std::optional<int32_t> given = TryStrToInt(settings.SiteNumber);
    const int32_t number = given ? *given : IISGetFreeSiteId(ctx);
    IisObjects objects = OpenWebService(ctx);
    AdsiObject& service = *objects.service;
    std::unique_ptr<AdsiObject> site =
        GetOrCreate(service, kWebServerClass, std::to_string(number));
    site->Put("ServerComment", settings.ServerComment);
    const std::string ip = settings.IpAddress;
    // An empty port leaves the binding unset. The address may be empty: port "80" alone gives
    // ":80:", without the "*" that the IIS 7 configuration uses.
    if (!settings.Port.empty()) {
      site->Put("ServerBindings", ip + ":" + settings.Port + ":" + settings.HostHeader);
    }
    if (!settings.SslPort.empty()) {
      site->Put("SecureBindings", ip + ":" + settings.SslPort + ":" + settings.HostHeader);
    }
    site->Put("ConnectionTimeout", settings.ConnectionTimeout);
    site->Put("AllowKeepAlive", MetabaseTruth(settings.AllowKeepAlive));
    site->Put("LogType", settings.EnableLogging ? 1 : 0);
    if (settings.EnableLogging) site->Put("DontLog", 0);
    // Failures to enable an extension are logged here and do not stop the creation of the site.
    const auto enable = [&](const char* method, const char* what) {
      try {
        service.Call(method, {std::string(what)});
      } catch (const AdsiError& error) {
        ctx.Log.Write(std::string("IIS ") + method + "(" + what + ") failed: " + error.what());
      }
    };
    if (settings.EnableAsp) enable("EnableWebServiceExtension", "ASP");
    if (settings.EnableExe) enable("EnableExtensionFile", "*.exe");
    // These changes belong to the service, not the site, and need a SetInfo of their own. An error
    // here is not caught by `enable` and ends the operation before the site is stored.
    if (settings.EnableAsp || settings.EnableExe) service.SetInfo();
    // The metabase takes -1 as no limit, where the IIS 7 configuration takes "4294967295".
    site->Put("MaxConnections", settings.UnlimitedConnections ? -1 : settings.MaxConnections);
    site->Put("ServerSize", settings.ServerSize);
    // Stores all the values put on the site above; a failure before this line leaves them
    // unwritten.
    site->SetInfo();
    return true;
  });
}

std::string IISGetSiteList(RunContext& ctx) {
  if (UseIISHelper(ctx)) return IisHelperGetSiteList(ctx);
  return Attempt(ctx.Log, "IISGetSiteList", std::string(), [&] {
    std::string list;
    for (const std::unique_ptr<AdsiObject>& child : OpenWebService(ctx).service->Children()) {
      if (!IsWebServer(*child)) continue;
      // The separator goes between names only: sites "A" and "B" give "A$NEWLINE$B". An empty
      // result stands for no sites as well as for a failure.
      if (!list.empty()) list += kSiteListSeparator;
      list += AdsiValueText(child->Get("ServerComment"));
    }
    return list;
  });
}

bool IISGetProperty(RunContext& ctx, int32_t site, bool of_site, const std::string& path,
                    const std::string& name, std::string& value, bool use_ex) {
  // use_ex matters to the helper only, and of_site to the ADSI steps only.
  if (UseIISHelper(ctx)) return IisHelperGetProperty(ctx, site, path, name, value, use_ex);
  // Set in advance, so the caller finds the error value whenever a step below fails.
  value = kIisErrorValue;
  return Attempt(ctx.Log, "IISGetProperty", false, [&] {
    IisObjects objects = OpenSite(ctx, site);
    std::unique_ptr<AdsiObject> folder;
    // `folder` stays null for a property of the site itself, so it may be dereferenced only when
    // of_site is false.
    if (!of_site) folder = objects.site->GetChildObject(kVirtualDirClass, FolderPath(path));
    value = AdsiValueText((of_site ? *objects.site : *folder).Get(name));
    return true;
  });
}

bool IISSetProperty(RunContext& ctx, int32_t site, bool of_site, const std::string& path,
                    const std::string& name, const std::string& value, bool use_ex) {
  if (UseIISHelper(ctx)) return IisHelperSetProperty(ctx, site, path, name, value, use_ex);
  return Attempt(ctx.Log, "IISSetProperty", false, [&] {
    IisObjects objects = OpenSite(ctx, site);
    std::unique_ptr<AdsiObject> folder;
    if (!of_site) folder = objects.site->GetChildObject(kVirtualDirClass, FolderPath(path));
    AdsiObject& target = of_site ? *objects.site : *folder;
    // The value is put as text whatever the property's own type, and takes effect with SetInfo.
    target.Put(name, value);
    target.SetInfo();
    return true;
  });
}

bool IISCreateVirtualFolder(RunContext& ctx, const IisFolderSettings& settings) {
  if (UseIISHelper(ctx)) return IisHelperCreateFolder(ctx, settings);
  return Attempt(ctx.Log, "IISCreateVirtualFolder", false, [&] {
    IisObjects objects = OpenSite(ctx, settings.Site);
    std::unique_ptr<AdsiObject> folder =
        GetOrCreate(*objects.site, kVirtualDirClass, FolderPath(settings.Path));
    folder->Put("Path", settings.PhysicalPath);
    folder->Put("AccessSource", settings.AccessSource);
    folder->Put("AccessRead", settings.AccessRead);
    folder->Put("AccessWrite", settings.AccessWrite);
    folder->Put("EnableDirBrowsing", settings.EnableDirBrowsing);
    folder->Put("DontLog", !settings.EnableLogging);
    folder->Put("ContentIndexed", settings.ContentIndexed);
    if (!settings.AppPool.empty()) {
      // Comes before AppPoolId so that the pool exists when the folder refers to it. A failure to
      // create it is logged and the name is put all the same.
      EnsureAppPool(ctx.Log, *objects.service, settings.AppPool);
      folder->Put("AppPoolId", settings.AppPool);
    }
    if (const std::optional<int32_t> mode = ApplicationMode(settings.Application)) {
      // Makes the folder an application at once, in the mode chosen, while the values around it
      // wait for SetInfo.
      folder->Call("AppCreate2", {*mode});
      folder->Put("AppFriendlyName", settings.AppPool);
    }
    // The permissions are a level: 1 allows scripts only, 2 allows scripts and executables.
    folder->Put("AccessScript", settings.ExecutePermissions > 0);
    folder->Put("AccessExecute", settings.ExecutePermissions > 1);
    folder->Put("EnableDefaultDoc", settings.EnableDefaultDoc);
    folder->Put("DefaultDoc", settings.DefaultDoc);
    folder->Put("EnableDocFooter", !settings.DocFooter.empty());
    // Without a footer text the old one stays stored but is switched off by the line above.
    if (!settings.DocFooter.empty()) folder->Put("DefaultDocFooter", settings.DocFooter);
    folder->Put("AuthAnonymous", settings.AuthAnonymous);
    folder->Put("AuthNTLM", settings.AuthNTLM);
    folder->Put("AuthBasic", settings.AuthBasic);
    folder->SetInfo();
    // Follows SetInfo, so the folder is already stored when the maps are added. An error here
    // gives false although the folder exists.
    AddMimeMaps(*folder, settings.MimeMaps);
    return true;
  });
}

bool IISDeleteVirtualFolder(RunContext& ctx, int32_t site, const std::string& path) {
  if (UseIISHelper(ctx)) return IisHelperDeleteFolder(ctx, site, path);
  return Attempt(ctx.Log, "IISDeleteVirtualFolder", false, [&] {
    // Delete acts on the site directly, so no SetInfo follows.
    OpenSite(ctx, site).site->Delete(kVirtualDirClass, FolderPath(path));
    return true;
  });
}

int32_t IISGetSiteState(RunContext& ctx, int32_t site) {
  if (UseIISHelper(ctx)) return IisHelperGetSiteState(ctx, site);
  // -1 lies outside the metabase's states 1 to 4, so callers can tell a failure from a state. A
  // status that cannot be read as a number ends here too.
  return Attempt(ctx.Log, "IISGetSiteState", int32_t{-1}, [&] {
    return StrToInt(AdsiValueText(OpenSite(ctx, site).site->Property("Status")));
  });
}

bool IISControlSite(RunContext& ctx, int32_t site, int32_t command) {
  if (UseIISHelper(ctx)) return IisHelperControlSite(ctx, site, command);
  // A site whose state cannot be read is not controlled; IISGetSiteState has logged the reason.
  if (IISGetSiteState(ctx, site) == -1) return false;
  return Attempt(ctx.Log, "IISControlSite", false, [&] {
    IisObjects objects = OpenSite(ctx, site);
    // Pause and continue send Start first, so they also work from a stopped site. If Start raises
    // an error, the call meant to follow is skipped.
    if (command == kIisStart || command == kIisPause || command == kIisContinue) {
      objects.site->Call("Start", {});
    }
    if (command == kIisStop) objects.site->Call("Stop", {});
    if (command == kIisPause) objects.site->Call("Pause", {});
    if (command == kIisContinue) objects.site->Call("Continue", {});
    return true;
  });
}

bool IISDeleteSite(RunContext& ctx, int32_t site) {
  if (UseIISHelper(ctx)) return IisHelperDeleteSite(ctx, site);
  return Attempt(ctx.Log, "IISDeleteSite", false, [&] {
    OpenWebService(ctx).service->Delete(kWebServerClass, std::to_string(site));
    return true;
  });
}

int32_t IISGetSiteIndex(RunContext& ctx, const std::string& server_comment) {
  if (UseIISHelper(ctx)) return IisHelperGetSiteIndex(ctx, server_comment);
  return Attempt(ctx.Log, "IISGetSiteIndex", int32_t{0}, [&] {
    for (const std::unique_ptr<AdsiObject>& child : OpenWebService(ctx).service->Children()) {
      // The comment must match exactly, case included, and the first site that bears it wins.
      if (IsWebServer(*child) && AdsiValueText(child->Get("ServerComment")) == server_comment) {
        // The name of a site object is its number as text. 0 can stand for not found because
        // IISGetFreeSiteId hands out numbers from 1.
        return StrToInt(AdsiValueText(child->Property("Name")));
      }
    }
    return int32_t{0};
  });
}

std::string IISGetAnonymousUser(RunContext& ctx) {
  if (UseIISHelper(ctx)) return IisHelperGetAnonymousUser(ctx);
  // The name is read from a site made for the purpose, so no existing site is touched; it needs a
  // number that is not in use.
  const int32_t number = IISGetFreeSiteId(ctx);
  if (number == -1) return {};
  return Attempt(ctx.Log, "IISGetAnonymousUser", std::string(), [&] {
    IisObjects objects = OpenWebService(ctx);
    std::unique_ptr<AdsiObject> site =
        objects.service->Create(kWebServerClass, std::to_string(number));
    // Declared after `objects` so that it is destroyed first, while the service is still open, and
    // before SetInfo so that a failure there also removes the site.
    const TemporarySite temporary(ctx.Log, *objects.service, number);
    site->SetInfo();
    // The text is copied into the result before `temporary` deletes the site.
    return AdsiValueText(site->Get("AnonymousUserName"));
  });
}

}  // namespace qex
