/*
 * Runs the IIS operations against a fake metabase, registry, file system and library loader, then
 * checks their answers, the nodes they leave behind and the text in the debug log. A test adds
 * nodes to `fake.iis_admin`, calls an operation with the fixture's `ctx` and looks the nodes up
 * again by path. With no IIS version in the registry the operations work on the metabase; the last
 * test puts the version values in, and the same call then goes to a library export. Tables whose
 * cases change the metabase begin each case with a new one, so that no case sees the sites of the
 * one before.
 */
#include "setup/integration/iis/iis_admin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"

namespace qex {
namespace {

using platform::FakeAdsiText;
using platform::FakeMetabaseNode;

// GoogleTest builds a new fixture object for each test, so metabase, registry and log start afresh
// without any clean-up code.
class IisAdminTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake.system_info.windows_nt = false;
    // The log lands in the fake file system under this path, which is where LogText reads it back.
    ctx.Log.SetPath(kLogPath);
  }

  std::string Value(const FakeMetabaseNode& node, const std::string& name) {
    const auto value = node.values.find(name);
    return value == node.values.end() ? "<none>" : FakeAdsiText(value->second);
  }
  // Null when there is no such site, which the deletion tests rely on. The pointer leads into the
  // current fake metabase, so look the site up again after replacing `fake.iis_admin`.
  FakeMetabaseNode* Site(int number) {
    return fake.iis_admin.Find("localhost/w3svc/" + std::to_string(number));
  }
  std::string LogText() { return fake.file_system.files[kLogPath]; }
  void SetIisVersion(uint32_t major, uint32_t minor) {
    // A registry DWORD is four bytes, lowest first: 10 becomes 0A 00 00 00. The braces build the
    // string from single characters, so the zero bytes stay in it. Only the lowest byte is filled,
    // which limits this to versions below 256.
    const auto dword = [](uint32_t value) {
      return std::string{static_cast<char>(value), 0, 0, 0};
    };
    fake.registry.Put(platform::RootKey::kLocalMachine, "SOFTWARE\\Microsoft\\INetStp",
                      "MajorVersion", platform::kRegDword, dword(major));
    fake.registry.Put(platform::RootKey::kLocalMachine, "SOFTWARE\\Microsoft\\INetStp",
                      "MinorVersion", platform::kRegDword, dword(minor));
  }

  static constexpr char kLogPath[] = "C:\\log.txt";
  platform::FakePlatform fake;
  // Built from the seams of `fake`. Members are initialized in the order of their declaration, so
  // `fake` has to stay above this line.
  RunContext ctx{fake.Seams()};
};

TEST_F(IisAdminTest, SiteListAndIndexWalkTheWebServersOnly) {
  EXPECT_EQ(IISGetSiteList(ctx), "");
  fake.iis_admin.AddSite(1, "Default Web Site");
  fake.iis_admin.AddSite(7, "Shop");
  EXPECT_EQ(IISGetSiteList(ctx), "Default Web Site$NEWLINE$Shop");
  EXPECT_EQ(IISGetSiteIndex(ctx, "Shop"), 7);
  // The comparison minds upper and lower case: "Shop" is site 7, "shop" is no site and gives 0.
  EXPECT_EQ(IISGetSiteIndex(ctx, "shop"), 0);
  // AppPools is the name of a node under w3svc, not the ServerComment of a web server, so the
  // search must not answer with it.
  EXPECT_EQ(IISGetSiteIndex(ctx, "AppPools"), 0);
  // Sites 1 and 7 are taken. The answer is the first gap, 2, not the number after the highest.
  EXPECT_EQ(IISGetFreeSiteId(ctx), 2);
}

TEST_F(IisAdminTest, TheHostNamesTheMachine) {
  // A second computer next to localhost, with its own web service. Its one site must appear alone
  // when the host names this machine, and the local site must not.
  fake.iis_admin.root->Add("IIsComputer", "web2")
      .Add("IIsWebService", "w3svc")
      .Add("IIsWebServer", "3")
      .values["ServerComment"] = std::string("Remote");
  fake.iis_admin.AddSite(1, "Local");
  // The node is called "web2"; the host is found although its case differs.
  ctx.Iis.IisHost = "WEB2";
  EXPECT_EQ(IISGetSiteList(ctx), "Remote");
  ctx.Iis.IisHost = "elsewhere";
  EXPECT_EQ(IISGetSiteList(ctx), "");
  // An unknown host and a host without sites both give an empty list. Only the log line tells them
  // apart.
  EXPECT_NE(LogText().find("IISGetSiteList failed: no IIsWebService object elsewhere/w3svc"),
            std::string::npos);
}

TEST_F(IisAdminTest, CreateSite) {
  struct Case {
    const char* number;
    const char* port;
    const char* ssl_port;
    bool logging;
    bool asp;
    bool unlimited;
    int expected_number;
    const char* bindings;
    const char* secure_bindings;
    const char* log_type;
    const char* dont_log;
    std::vector<std::string> service_calls;
    const char* max_connections;
  };
  const Case cases[] = {
      {"5",
       "8080",
       "",
       false,
       false,
       false,
       5,
       "10.0.0.1:8080:shop",
       "<none>",
       "0",
       "<none>",
       {},
       "100"},
      // A number that is not a number: the first free one.
      {"abc",
       "",
       "443",
       true,
       true,
       true,
       2,
       "<none>",
       "10.0.0.1:443:shop",
       "1",
       "0",
       {"EnableWebServiceExtension(ASP)"},
       "-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    SetUp();
    fake.iis_admin = platform::FakeIisAdmin();
    // Takes number 1, so the case with "abc" has to end up at 2.
    fake.iis_admin.AddSite(1, "Default Web Site");
    // EnableExe and ExtraSwitch keep their default of false, so the ASP extension is the one
    // service call that a case can expect.
    const IisSiteSettings settings{.ServerComment = "Shop",
                                   .SiteNumber = c.number,
                                   .IpAddress = "10.0.0.1",
                                   .HostHeader = "shop",
                                   .Port = c.port,
                                   .SslPort = c.ssl_port,
                                   .ConnectionTimeout = 120,
                                   .AllowKeepAlive = true,
                                   .EnableLogging = c.logging,
                                   .EnableAsp = c.asp,
                                   .UnlimitedConnections = c.unlimited,
                                   .MaxConnections = 100,
                                   .ServerSize = 1};
    EXPECT_TRUE(IISCreateSite(ctx, settings));
    const FakeMetabaseNode* site = Site(c.expected_number);
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(Value(*site, "ServerComment"), "Shop");
    EXPECT_EQ(Value(*site, "ServerBindings"), c.bindings);
    EXPECT_EQ(Value(*site, "SecureBindings"), c.secure_bindings);
    EXPECT_EQ(Value(*site, "ConnectionTimeout"), "120");
    // This flag is stored as the number -1, the automation form of true, while the flags of
    // folders read back as "True".
    EXPECT_EQ(Value(*site, "AllowKeepAlive"), "-1");
    EXPECT_EQ(Value(*site, "LogType"), c.log_type);
    EXPECT_EQ(Value(*site, "DontLog"), c.dont_log);
    // UnlimitedConnections outweighs MaxConnections: both cases pass 100, but the second must
    // store -1.
    EXPECT_EQ(Value(*site, "MaxConnections"), c.max_connections);
    EXPECT_EQ(Value(*site, "ServerSize"), "1");
    EXPECT_EQ(fake.iis_admin.WebService().calls, c.service_calls);
  }
}

TEST_F(IisAdminTest, AFailedExtensionDoesNotStopTheSite) {
  // Names in `refused` make the fake fail the matching call. Allowing *.exe is an extra step of
  // site creation: its failure is logged, yet the site stays and the answer is true.
  fake.iis_admin.refused = {"EnableExtensionFile"};
  EXPECT_TRUE(IISCreateSite(ctx, {.ServerComment = "Tools", .SiteNumber = "3", .EnableExe = true}));
  EXPECT_NE(Site(3), nullptr);
  EXPECT_NE(LogText().find("EnableExtensionFile(*.exe) failed"), std::string::npos);
}

TEST_F(IisAdminTest, PropertiesOfSitesAndFolders) {
  FakeMetabaseNode& site = fake.iis_admin.AddSite(1, "Default Web Site");
  // Folder paths start at the site's Root node, so this folder is addressed as "shop" and not as
  // "Root/shop".
  site.Child("Root")->Add("IIsWebVirtualDir", "shop").values["AccessRead"] = true;
  struct Case {
    bool of_site;
    const char* path;
    const char* name;
    bool ok;
    const char* value;
  };
  // The fourth row asks the root folder (empty path, not `of_site`) and still gets the site's
  // ServerComment. The last two rows fail for different reasons, a missing folder and a property
  // without a value, with the same result.
  const Case cases[] = {
      {true, "", "ServerComment", true, "Default Web Site"},
      {false, "shop", "AccessRead", true, "True"},
      // Inherited from the web service.
      {false, "shop", "AnonymousUserName", true, "IUSR_TEST"},
      {false, "", "ServerComment", true, "Default Web Site"},
      {false, "missing", "AccessRead", false, "!ERROR!"},
      {true, "", "NotSet", false, "!ERROR!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + c.name);
    // Starts with a text of its own, so a failure has to overwrite it with "!ERROR!" rather than
    // leave it alone.
    std::string value = "old";
    EXPECT_EQ(IISGetProperty(ctx, 1, c.of_site, c.path, c.name, value, false), c.ok);
    EXPECT_EQ(value, c.value);
  }
  // `use_ex` is true here and false in the next call; on the metabase both work alike.
  EXPECT_TRUE(IISSetProperty(ctx, 1, false, "shop", "DefaultDoc", "index.htm", true));
  // With `of_site` the path plays no part: no folder "ignored" exists, yet the call succeeds.
  EXPECT_TRUE(IISSetProperty(ctx, 1, true, "ignored", "ServerComment", "Main", false));
  EXPECT_FALSE(IISSetProperty(ctx, 9, true, "", "ServerComment", "Main", false));
  EXPECT_EQ(Value(*fake.iis_admin.Find("localhost/w3svc/1/Root/shop"), "DefaultDoc"), "index.htm");
  EXPECT_EQ(Value(site, "ServerComment"), "Main");
}

TEST_F(IisAdminTest, CreateVirtualFolder) {
  struct Case {
    const char* path;
    int application;
    int execute;
    const char* pool;
    const char* footer;
    const char* folder;
    std::vector<std::string> calls;
    const char* script;
    const char* execute_value;
    const char* enable_footer;
  };
  // Application and the argument of AppCreate2 are numbered differently: 1 becomes 0, 2 stays 2, 3
  // becomes 1, and 0 makes no call at all. ExecutePermissions 1 turns on AccessScript alone, 2
  // also AccessExecute. The path "" configures the existing Root instead of adding a folder.
  const Case cases[] = {
      {"shop",
       2,
       2,
       "ShopPool",
       "footer.htm",
       "localhost/w3svc/1/Root/shop",
       {"AppCreate2(2)"},
       "True",
       "True",
       "True"},
      {"shop",
       1,
       1,
       "",
       "",
       "localhost/w3svc/1/Root/shop",
       {"AppCreate2(0)"},
       "True",
       "False",
       "False"},
      {"", 3, 0, "", "", "localhost/w3svc/1/Root", {"AppCreate2(1)"}, "False", "False", "False"},
      {"a/b", 0, 0, "", "", "localhost/w3svc/1/Root/a/b", {}, "False", "False", "False"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    fake.iis_admin = platform::FakeIisAdmin();
    // Folder "a" is there beforehand as the parent for the case "a/b".
    fake.iis_admin.AddSite(1, "Default Web Site").Child("Root")->Add("IIsWebVirtualDir", "a");
    const IisFolderSettings settings{.Path = c.path,
                                     .Site = 1,
                                     .PhysicalPath = "C:\\www\\shop",
                                     .AccessRead = true,
                                     .EnableLogging = false,
                                     .Application = c.application,
                                     .ExecutePermissions = c.execute,
                                     .EnableDefaultDoc = true,
                                     .DefaultDoc = "index.htm,default.htm",
                                     .DocFooter = c.footer,
                                     .AuthNTLM = true,
                                     .MimeMaps = ".log=text/plain,.dat=application/octet-stream",
                                     .AppPool = c.pool};
    EXPECT_TRUE(IISCreateVirtualFolder(ctx, settings));
    const FakeMetabaseNode* folder = fake.iis_admin.Find(c.folder);
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(Value(*folder, "Path"), "C:\\www\\shop");
    EXPECT_EQ(Value(*folder, "AccessRead"), "True");
    EXPECT_EQ(Value(*folder, "AccessWrite"), "False");
    // DontLog is the reverse of EnableLogging, so false in the settings is stored as "True".
    EXPECT_EQ(Value(*folder, "DontLog"), "True");
    EXPECT_EQ(folder->calls, c.calls);
    EXPECT_EQ(Value(*folder, "AccessScript"), c.script);
    EXPECT_EQ(Value(*folder, "AccessExecute"), c.execute_value);
    EXPECT_EQ(Value(*folder, "EnableDocFooter"), c.enable_footer);
    EXPECT_EQ(Value(*folder, "DefaultDoc"), "index.htm,default.htm");
    EXPECT_EQ(Value(*folder, "AuthNTLM"), "True");
    // Without a pool name AppPoolId is left unset, which leaves the folder in the default pool.
    EXPECT_EQ(Value(*folder, "AppPoolId"), *c.pool ? c.pool : "<none>");
    EXPECT_EQ(Value(*folder, "AppFriendlyName"), c.application ? c.pool : "<none>");
    // The metabase is new in each case, so a pool found here was created by this call. With an
    // empty name nothing may be found.
    EXPECT_EQ(fake.iis_admin.Find(std::string("localhost/w3svc/AppPools/") + c.pool) != nullptr,
              *c.pool != '\0');
    // The comma text is cut at each comma and then at "=", and the items keep their order.
    const std::vector<std::pair<std::string, std::string>> maps = {
        {".log", "text/plain"}, {".dat", "application/octet-stream"}};
    EXPECT_EQ(folder->mime_maps, maps);
  }
}

TEST_F(IisAdminTest, DeleteFoldersAndSites) {
  fake.iis_admin.AddSite(1, "Default Web Site").Child("Root")->Add("IIsWebVirtualDir", "shop");
  // A missing folder is a failure, not a silent success; the same goes for the missing site 2
  // below.
  EXPECT_FALSE(IISDeleteVirtualFolder(ctx, 1, "missing"));
  EXPECT_TRUE(IISDeleteVirtualFolder(ctx, 1, "shop"));
  EXPECT_EQ(fake.iis_admin.Find("localhost/w3svc/1/Root/shop"), nullptr);
  EXPECT_FALSE(IISDeleteSite(ctx, 2));
  EXPECT_TRUE(IISDeleteSite(ctx, 1));
  EXPECT_EQ(Site(1), nullptr);
}

TEST_F(IisAdminTest, ControlSite) {
  struct Case {
    int command;
    std::vector<std::string> calls;
    int state;
  };
  // States seen here are 2 running, 4 stopped and 6 paused. Pause and continue show a Start call
  // first because the site begins stopped.
  const Case cases[] = {
      {kIisStart, {"Start"}, 2},
      {kIisStop, {"Stop"}, 4},
      {kIisPause, {"Start", "Pause"}, 6},
      {kIisContinue, {"Start", "Continue"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    fake.iis_admin = platform::FakeIisAdmin();
    FakeMetabaseNode& site = fake.iis_admin.AddSite(1, "Default Web Site", 4);
    EXPECT_TRUE(IISControlSite(ctx, 1, c.command));
    EXPECT_EQ(site.calls, c.calls);
    EXPECT_EQ(IISGetSiteState(ctx, 1), c.state);
  }
  EXPECT_EQ(IISGetSiteState(ctx, 2), -1);
  EXPECT_FALSE(IISControlSite(ctx, 2, kIisStart));
}

TEST_F(IisAdminTest, AnonymousUserComesFromATemporarySiteThatIsAlwaysDeleted) {
  fake.iis_admin.AddSite(1, "Default Web Site");
  EXPECT_EQ(IISGetAnonymousUser(ctx), "IUSR_TEST");
  // Number 2 was the first free one, so the temporary site would be found here if it were left
  // behind.
  EXPECT_EQ(Site(2), nullptr);
  EXPECT_EQ(IISGetSiteList(ctx), "Default Web Site");
  // Reading the account fails after the site was stored: the site goes all the same.
  fake.iis_admin.refused = {"AnonymousUserName"};
  EXPECT_EQ(IISGetAnonymousUser(ctx), "");
  EXPECT_EQ(Site(2), nullptr);
  // The number is free again as well, even after the failed reading.
  EXPECT_EQ(IISGetFreeSiteId(ctx), 2);
  EXPECT_NE(LogText().find("IISGetAnonymousUser failed: AnonymousUserName refused"),
            std::string::npos);
}

TEST_F(IisAdminTest, WithoutIisEveryOperationGivesItsFailureValue) {
  // Nothing can be reached now, so each call must give its own failure value: empty text, 0, -1 or
  // false.
  fake.iis_admin.installed = false;
  std::string value;
  EXPECT_EQ(IISGetSiteList(ctx), "");
  EXPECT_EQ(IISGetSiteIndex(ctx, "Default Web Site"), 0);
  EXPECT_FALSE(IISGetProperty(ctx, 1, true, "", "ServerComment", value, false));
  EXPECT_EQ(value, "!ERROR!");
  EXPECT_FALSE(IISSetProperty(ctx, 1, true, "", "ServerComment", "x", false));
  EXPECT_FALSE(IISCreateSite(ctx, {.ServerComment = "Shop", .SiteNumber = "1"}));
  EXPECT_FALSE(IISCreateVirtualFolder(ctx, {.Path = "shop", .Site = 1}));
  EXPECT_FALSE(IISDeleteVirtualFolder(ctx, 1, "shop"));
  EXPECT_FALSE(IISDeleteSite(ctx, 1));
  EXPECT_FALSE(IISControlSite(ctx, 1, kIisStart));
  EXPECT_EQ(IISGetSiteState(ctx, 1), -1);
  EXPECT_EQ(IISGetFreeSiteId(ctx), -1);
  EXPECT_EQ(IISGetAnonymousUser(ctx), "");
  EXPECT_NE(LogText().find("IISGetSiteList failed: IIS could not be reached: IISNamespace is not "
                           "registered"),
            std::string::npos);
}

TEST_F(IisAdminTest, Iis7AndLaterGoThroughTheLibraries) {
  struct Case {
    uint32_t major;
    uint32_t minor;
    bool libraries;
  };
  // Versions count as major x 10 + minor: 6.9 gives 69 and stays with the metabase, 7.0 gives 70
  // and goes to the libraries. Version 10.0 gives 100, which a comparison as text would place
  // below 7.0.
  const Case cases[] = {{6, 0, false}, {6, 9, false}, {7, 0, true}, {7, 5, true}, {10, 0, true}};
  // Its name differs from the library's answer, so the returned text shows which way a call went.
  fake.iis_admin.AddSite(1, "Default Web Site");
  // Neither text begins like a zlib stream (the low four bits of "p" are 0 and of "e" 5, not 8),
  // so both are written as they stand.
  fake.program_resources.data = {{"DLL", "plain"}, {"DLLEX", "ex"}};
  fake.library_exports.exports[{"ahadmin_wrapper.dll", "GetIISSiteList"}] =
      [](const std::vector<platform::ExportArgument>&) {
        // Ten characters and the terminator make 11 bytes. The length is given so that the zero
        // byte stays in the buffer, where the caller cuts the text.
        return platform::ExportAnswer{1, {std::string("IIS 7 site\0", 11)}, {}};
      };
  // The libraries are available, but without the registry key the answer is still false.
  EXPECT_FALSE(UseIISHelper(ctx));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.major * 10 + c.minor);
    SetIisVersion(c.major, c.minor);
    EXPECT_EQ(IISGetSiteList(ctx), c.libraries ? "IIS 7 site" : "Default Web Site");
  }
  // Without MinorVersion the libraries are not used; the version questions count it 0.
  fake.registry.DeleteKey(platform::RootKey::kLocalMachine, "SOFTWARE\\Microsoft\\INetStp", 0);
  fake.registry.Put(platform::RootKey::kLocalMachine, "SOFTWARE\\Microsoft\\INetStp",
                    "MajorVersion", platform::kRegDword, std::string("\x0a\0\0\0", 4));
  EXPECT_FALSE(UseIISHelper(ctx));
  // 10 x 10 + 0 = 100. The same registry gives false above, because UseIISHelper needs both
  // values.
  EXPECT_EQ(InstalledIisVersion(fake.registry, 0, false), 100);
}

}  // namespace
}  // namespace qex
