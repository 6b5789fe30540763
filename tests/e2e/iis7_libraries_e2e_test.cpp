// The setup program's own IIS 7 libraries against the project's stand-in of the IIS 7
// administration objects (tests/app_host_server/), registered in the prefix as
// "Microsoft.ApplicationHost.WritableAdminManager". Each export runs twice in a row with the same
// arguments, as a repair run calls it: both calls answer the same and the second leaves the
// configuration as the first did. The test reads the configuration back from apphost.txt beside
// the stand-in.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/script_results.h"
#include "tests/e2e/test_servers.h"

namespace qex::e2e {
namespace {

constexpr int32_t kBufferSize = 102400;
// The closing bar lets names be appended directly, giving the keys ReadConfiguration builds: this
// text, then "site[1]", a bar and "name", is the name of the second site in the collection.
constexpr char kSites[] = "MACHINE/WEBROOT/APPHOST|system.applicationHost/sites|";
constexpr char kServer[] = "MACHINE/WEBROOT/APPHOST|";
constexpr char kShop[] = "MACHINE/WEBROOT/APPHOST/Qex Shop|";
constexpr char kStore[] = "MACHINE/WEBROOT/APPHOST/Qex Shop/store|";
constexpr char kMissing[] = "(missing)";

std::string AppHostPath() { return TestProgramFolder() + "apphost.txt"; }

// The stand-in's configuration: "<element path>|<attribute>" -> value.
std::map<std::string, std::string> ReadConfiguration() {
  std::map<std::string, std::string> configuration;
  for (const std::vector<std::string>& fields : TabSeparatedLines(AppHostPath())) {
    // Lines without exactly three fields are passed over, and a key that came twice would keep its
    // later value.
    if (fields.size() == 3) configuration[fields[0] + "|" + fields[1]] = fields[2];
  }
  return configuration;
}

// One of the IIS 7 libraries, loaded from beside the test program for the life of the object.
class Library {
 public:
  // A failed load leaves module_ null, so loaded() has to be asked before Export is used. Pointers
  // from Export hold only while this object lives, because the destructor lets go of the library
  // they point into.
  explicit Library(const char* file)
      : module_(LoadLibraryA((TestProgramFolder() + file).c_str())) {}
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
  ~Library() {
    if (module_ != nullptr) FreeLibrary(module_);
  }
  bool loaded() const { return module_ != nullptr; }

  // The export as the setup program calls it: standard calling convention, arguments in the
  // order of its table.
  template <typename Function>
  Function Export(const char* name) const {
    // Through the generic function pointer type: FARPROC's own type differs from the export's.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module_, name)));
  }

 private:
  HMODULE module_;
};

using CreateSite = BOOL(WINAPI*)(const char*, const char*, const char*, const char*, const char*,
                                 const char*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                 int32_t, int32_t, int32_t);
using CreateFolder = BOOL(WINAPI*)(const char*, int32_t, const char*, int32_t, int32_t, int32_t,
                                   int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                   const char*, const char*, int32_t, int32_t, int32_t, const char*,
                                   const char*);
using GetText = BOOL(WINAPI*)(char*, int32_t);
using GetProperty = BOOL(WINAPI*)(int32_t, const char*, const char*, char*, int32_t);
using SetProperty = BOOL(WINAPI*)(int32_t, const char*, const char*, const char*);
using SiteAndPath = BOOL(WINAPI*)(int32_t, const char*);
using GetSiteIndex = BOOL(WINAPI*)(const char*, int32_t*);
using SiteOnly = BOOL(WINAPI*)(int32_t);
using ControlSite = BOOL(WINAPI*)(int32_t, int32_t);
using GetNumber = BOOL(WINAPI*)(int32_t*);
using GetSiteNumber = BOOL(WINAPI*)(int32_t, int32_t*);

// An export's answer as one text: "TRUE" or "FALSE", then what it handed back.
std::string Answer(BOOL done, const std::string& given = "") {
  return std::string(done ? "TRUE" : "FALSE") + (given.empty() ? "" : " " + given);
}

std::string TextAnswer(const std::function<BOOL(char*)>& call) {
  // Zero-filled, so a call that writes nothing yields an empty text and a shorter text ends at its
  // first zero. The call receives no size from here: the lambdas pass kBufferSize themselves,
  // which has to match this length.
  std::string buffer(kBufferSize, '\0');
  const BOOL done = call(buffer.data());
  return Answer(done, buffer.c_str());
}

std::string NumberAnswer(const std::function<BOOL(int32_t*)>& call) {
  // A start value that no step expects: an export that returns TRUE without writing its number
  // shows up as "TRUE -99" instead of passing by chance.
  int32_t number = -99;
  const BOOL done = call(&number);
  return Answer(done, std::to_string(number));
}

// One export call, the answer it must give each time and what the configuration holds after it
// ("(missing)" for an entry that must be gone).
struct Step {
  const char* name;
  std::function<std::string()> call;
  std::string answer;
  // Looked up after the second call only. It stays empty for steps that just read, where the
  // answer and the unchanged file are the whole check.
  std::vector<std::pair<std::string, std::string>> stored;
};

// The steps form one story: the first creates site 7, the middle ones fill, read and control it,
// and the last ones take it apart. Each relies on the configuration left by the steps before it,
// so moving or adding one can change the indexes and answers expected later.
TEST(Iis7LibrariesTest, EachExportRunsTwiceInARowAgainstTheAdministrationObjects) {
  // Done before the server is registered and used, so that entries left by an earlier run cannot
  // shift the element indexes below.
  DeleteFileA(AppHostPath().c_str());
  ASSERT_TRUE(CallServerEntry(kAppHostServer, "DllRegisterServer"));
  const Library plain("ahadmin_wrapper.dll");
  const Library ex("ahadmin_wrapper_ex.dll");
  ASSERT_TRUE(plain.loaded() && ex.loaded());
  const auto create_site = plain.Export<CreateSite>("CreateIISSite");
  const auto create_folder = plain.Export<CreateFolder>("CreateIISSiteFolder");
  const auto get_property = plain.Export<GetProperty>("GetIISProperty");
  const auto set_property = plain.Export<SetProperty>("SetIISProperty");
  const auto get_property_ex = ex.Export<GetProperty>("GetIISPropertyEx");
  const auto set_property_ex = ex.Export<SetProperty>("SetIISPropertyEx");
  const auto site_list = plain.Export<GetText>("GetIISSiteList");
  const auto anonymous_user = plain.Export<GetText>("GetIISAnonUser");
  const auto site_index = plain.Export<GetSiteIndex>("GetIISSiteIndex");
  const auto free_site = plain.Export<GetNumber>("GetIISUniqueAccountID");
  const auto control_site = plain.Export<ControlSite>("ControlIISSite");
  const auto site_state = plain.Export<GetSiteNumber>("GetIISSiteState");
  const auto delete_folder = plain.Export<SiteAndPath>("DeleteIISSiteFolder");
  const auto delete_site = plain.Export<SiteOnly>("DeleteIISSite");

  // The index is the position in the collection, not the site number: the default site holds
  // site[0], so the new site is site[1] although its number is 7.
  const std::string site = std::string(kSites) + "site[1]|";
  const std::string bindings = site + "bindings|";
  const std::string root = site + "application[0]|";
  // The store folder becomes an application of its own beside the root application, while the docs
  // folder made later becomes virtualDirectory[1] inside application[0].
  const std::string store = site + "application[1]|";
  const std::string isapi = std::string(kServer) + "system.webServer/security/isapiCgiRestriction|";
  const std::string authentication =
      std::string(kStore) + "system.webServer/security/authentication/";
  const std::string pools = "MACHINE/WEBROOT/APPHOST|system.applicationHost/applicationPools|";
  const Step steps[] = {
      {"CreateIISSite",
       [&] {
         return Answer(create_site("Qex Shop", "7", "10.0.0.1", "shop.test", "8080", "8443", 120, 1,
                                   0, 1, 1, 0, 1, 50, 3));
       },
       "TRUE",
       {{site + "name", "Qex Shop"},
        {site + "id", "7"},
        {site + "serverAutoStart", "true"},
        {bindings + "binding[0]|protocol", "http"},
        {bindings + "binding[0]|bindingInformation", "10.0.0.1:8080:shop.test"},
        {bindings + "binding[1]|protocol", "https"},
        {bindings + "binding[1]|bindingInformation", "10.0.0.1:8443:shop.test"},
        {bindings + "binding[2]|protocol", kMissing},
        {site + "limits|connectionTimeout", "00:02:00"},
        {site + "limits|maxConnections", "50"},
        {site + "logFile|enabled", "false"},
        {root + "path", "/"},
        {root + "virtualDirectory[0]|physicalPath", "%SystemDrive%\\inetpub\\wwwroot"},
        {std::string(kShop) + "system.webServer/httpProtocol|allowKeepAlive", "true"},
        {isapi + "notListedCgisAllowed", "true"},
        {isapi + "add[0]|path", "%windir%\\system32\\inetsrv\\asp.dll"},
        {isapi + "add[0]|allowed", "true"}}},
      // A site number that is not a number finds the site by its name; the new port replaces
      // the site's http binding, as the metabase's ServerBindings are replaced.
      {"CreateIISSite",
       [&] {
         // The 8080 binding goes and the new one is added at the end, so https moves from
         // binding[1] to binding[0] and port 8081 lands in binding[1]. The limit argument is still
         // 50, but with these flags the stored limit is 4294967295, the largest unsigned 32-bit
         // number. A missing site[2] shows that no second site was made.
         return Answer(create_site("Qex Shop", "x", "10.0.0.1", "shop.test", "8081", "8443", 120, 1,
                                   0, 0, 0, 1, 1, 50, 3));
       },
       "TRUE",
       {{bindings + "binding[0]|bindingInformation", "10.0.0.1:8443:shop.test"},
        {bindings + "binding[1]|bindingInformation", "10.0.0.1:8081:shop.test"},
        {bindings + "binding[2]|protocol", kMissing},
        {site + "limits|maxConnections", "4294967295"},
        {std::string(kSites) + "site[2]|name", kMissing}}},
      {"CreateIISSiteFolder",
       [&] {
         // The document list is split at the comma into two entries, and ".q=text/q" at the equals
         // sign into an extension and a MIME type. The section settings go under the folder's own
         // location path (kStore), while its path, pool and directory are stored below the site
         // element.
         return Answer(create_folder("store", 7, "C:\\qexshop\\store", 0, 1, 0, 1, 1, 0, 2, 1, 1,
                                     "index.htm,home.htm", "", 1, 0, 1, ".q=text/q", "ShopPool"));
       },
       "TRUE",
       {{pools + "add[1]|name", "ShopPool"},
        {store + "path", "/store"},
        {store + "applicationPool", "ShopPool"},
        {store + "virtualDirectory[0]|path", "/"},
        {store + "virtualDirectory[0]|physicalPath", "C:\\qexshop\\store"},
        {std::string(kStore) + "system.webServer/handlers|accessPolicy", "Read, Script"},
        {std::string(kStore) + "system.webServer/directoryBrowse|enabled", "true"},
        {std::string(kStore) + "system.webServer/httpLogging|dontLog", "false"},
        {std::string(kStore) + "system.webServer/defaultDocument|enabled", "true"},
        {std::string(kStore) + "system.webServer/defaultDocument|files|add[0]|value", "index.htm"},
        {std::string(kStore) + "system.webServer/defaultDocument|files|add[1]|value", "home.htm"},
        {std::string(kStore) + "system.webServer/defaultDocument|files|add[2]|value", kMissing},
        {std::string(kStore) + "system.webServer/staticContent|enableDocFooter", "false"},
        {std::string(kStore) + "system.webServer/staticContent|mimeMap[0]|fileExtension", ".q"},
        {std::string(kStore) + "system.webServer/staticContent|mimeMap[0]|mimeType", "text/q"},
        {authentication + "anonymousAuthentication|enabled", "true"},
        {authentication + "windowsAuthentication|enabled", "false"},
        {authentication + "basicAuthentication|enabled", "true"}}},
      {"CreateIISSiteFolder",
       [&] {
         // With a 0 where the store call had a 2, and with no pool name, the folder becomes a
         // virtual directory of the root application. The missing add[2] shows that the empty name
         // added no pool.
         return Answer(create_folder("docs", 7, "C:\\qexshop\\docs", 0, 1, 0, 0, 0, 0, 0, 0, 0, "",
                                     "", 1, 0, 0, "", ""));
       },
       "TRUE",
       {{root + "virtualDirectory[1]|path", "/docs"},
        {root + "virtualDirectory[1]|physicalPath", "C:\\qexshop\\docs"},
        {pools + "add[2]|name", kMissing}}},
      {"GetIISProperty",
       [&] {
         return TextAnswer([&](char* buffer) {
           return get_property(7, "store", "applicationPool", buffer, kBufferSize);
         });
       },
       "TRUE ShopPool",
       {}},
      {"GetIISProperty",
       [&] {
         return TextAnswer([&](char* buffer) {
           // An empty folder name asks for an attribute of the site itself. The file holds "true"
           // but the export hands back "True", so answers and stored values are spelled
           // differently in this table.
           return get_property(7, "", "serverAutoStart", buffer, kBufferSize);
         });
       },
       "TRUE True",
       {}},
      {"SetIISProperty",
       [&] { return Answer(set_property(7, "docs", "physicalPath", "C:\\qexshop\\manual")); },
       "TRUE",
       {{root + "virtualDirectory[1]|physicalPath", "C:\\qexshop\\manual"}}},
      {"GetIISPropertyEx",
       [&] {
         return TextAnswer([&](char* buffer) {
           // The Ex exports take section and attribute in one name, parted at the last slash: here
           // the attribute is enabled and the section is system.webServer/directoryBrowse.
           return get_property_ex(7, "store", "system.webServer/directoryBrowse/enabled", buffer,
                                  kBufferSize);
         });
       },
       "TRUE True",
       {}},
      {"SetIISPropertyEx",
       [&] {
         return Answer(
             set_property_ex(7, "docs", "system.webServer/directoryBrowse/enabled", "true"));
       },
       "TRUE",
       {{"MACHINE/WEBROOT/APPHOST/Qex Shop/docs|system.webServer/directoryBrowse|enabled",
         "true"}}},
      {"GetIISSiteList",
       [&] { return TextAnswer([&](char* buffer) { return site_list(buffer, kBufferSize); }); },
       "TRUE Default Web Site$NEWLINE$Qex Shop",
       {}},
      {"GetIISSiteIndex",
       [&] { return NumberAnswer([&](int32_t* index) { return site_index("Qex Shop", index); }); },
       "TRUE 7",
       {}},
      {"GetIISUniqueAccountID", [&] { return NumberAnswer(free_site); }, "TRUE 2", {}},
      {"ControlIISSite",
       [&] { return Answer(control_site(7, 0)); },
       "TRUE",
       {{site + "state", "Started"}}},
      {"GetIISSiteState",
       [&] { return NumberAnswer([&](int32_t* state) { return site_state(7, state); }); },
       "TRUE 2",
       {}},
      // Pause stops the site: IIS 7 sites cannot pause.
      {"ControlIISSite",
       [&] { return Answer(control_site(7, 2)); },
       "TRUE",
       {{site + "state", "Stopped"}}},
      {"GetIISSiteState",
       [&] { return NumberAnswer([&](int32_t* state) { return site_state(7, state); }); },
       "TRUE 4",
       {}},
      {"GetIISAnonUser",
       [&] {
         return TextAnswer([&](char* buffer) { return anonymous_user(buffer, kBufferSize); });
       },
       "TRUE IUSR",
       {}},
      {"DeleteIISSiteFolder",
       [&] { return Answer(delete_folder(7, "store")); },
       "TRUE",
       {{store + "path", kMissing}, {root + "virtualDirectory[1]|path", "/docs"}}},
      {"DeleteIISSiteFolder",
       [&] { return Answer(delete_folder(7, "docs")); },
       "TRUE",
       {{root + "virtualDirectory[1]|path", kMissing}, {root + "path", "/"}}},
      {"DeleteIISSite",
       [&] { return Answer(delete_site(7)); },
       "TRUE",
       {{site + "name", kMissing}, {std::string(kSites) + "site[0]|name", "Default Web Site"}}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    EXPECT_EQ(step.call(), step.answer) << "first call";
    // Taken between the two calls. The comparison after the second covers the whole file, so an
    // extra entry or a changed order counts as a change even when no step lists it.
    const std::string first = FileText(AppHostPath());
    EXPECT_EQ(step.call(), step.answer) << "second call";
    EXPECT_EQ(FileText(AppHostPath()), first) << "the second call changed the configuration";
    const std::map<std::string, std::string> configuration = ReadConfiguration();
    for (const auto& [key, value] : step.stored) EXPECT_EQ(At(configuration, key), value) << key;
  }
  // Not reached when an assertion above ends the test early.
  EXPECT_TRUE(CallServerEntry(kAppHostServer, "DllUnregisterServer"));
}

}  // namespace
}  // namespace qex::e2e
