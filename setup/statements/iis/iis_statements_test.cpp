/*
 * Runs the IIS script statements from script text to effect: a test loads statement lines, runs
 * them, then checks variables, the fake metabase, the fake program launcher or the debug log. The
 * fixture starts with sites 1 and 3, which leaves 2 as the first free number, and a virtual folder
 * shop under site 1. Parameters are positional and separated by bars; {bar} puts a bar inside one
 * parameter. One test sets the registry to IIS 7.5 and expects calls into helper libraries in
 * place of metabase access.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/integration/iis/iis_admin.h"
#include "setup/statements/testing/script_test_fixture.h"
#include "setup/text/path_texts.h"

namespace qex {
namespace {

using platform::FakeAdsiText;
using platform::FakeMetabaseNode;

// The fixture holds a small metabase that the tests read back through object paths, with helpers
// that turn a missing object, a missing value and a log line into something an EXPECT can compare.
class IisStatementsTest : public ScriptTest {
 protected:
  static constexpr char kLog[] = "C:\\log.txt";

  // Replaces the whole fake metabase, so it can be called again inside a test to start from the
  // same two sites; the virtual folder test does this for each row.
  void SetUp() override {
    ScriptTest::SetUp();
    fake.iis_admin = platform::FakeIisAdmin();
    FakeMetabaseNode& site = fake.iis_admin.AddSite(1, "Default Web Site", 4);
    shop_ = &site.Child("Root")->Add("IIsWebVirtualDir", "shop");
    shop_->values["DefaultDoc"] = std::string("index.htm");
    fake.iis_admin.AddSite(3, "Intranet");
  }

  // Runs the statements with the debug log on.
  void RunLogged(const std::vector<std::string>& statements) {
    Load(statements);
    LogTo(kLog);
    Run();
  }
  // A log that was not written counts as empty text, because operator[] adds the missing entry.
  bool Logged(const std::string& text) {
    return fake.file_system.files[kLog].find(text) != std::string::npos;
  }
  std::string Value(const std::string& path, const std::string& name) {
    const FakeMetabaseNode* node = fake.iis_admin.Find(path);
    if (node == nullptr) return "<no object>";
    const auto value = node->values.find(name);
    return value == node->values.end() ? "<none>" : FakeAdsiText(value->second);
  }

  // Points into the tree owned by fake.iis_admin; SetUp sets it anew whenever it replaces that
  // tree.
  FakeMetabaseNode* shop_ = nullptr;
};

// Result variables are named here with and without dollar signs and in lower case, and are read
// back in capitals. $NAME$ expands to Intranet, which is site 3; a name that no site has gives 0,
// not an error.
TEST_F(IisStatementsTest, ResultStatements) {
  Load({"Set Variable|NAME|Intranet", "Get IIS Site List|$list$", "Get IIS Site Index|$NAME$|idx",
        "Get IIS Site Index|Nobody|none", "IIS Anonymous User|anon"});
  Run();
  EXPECT_EQ(Var("LIST"), "Default Web Site$NEWLINE$Intranet");
  EXPECT_EQ(Var("IDX"), "3");
  EXPECT_EQ(Var("NONE"), "0");
  EXPECT_EQ(Var("ANON"), "IUSR_TEST");
  // The temporary site of the anonymous user is gone again.
  EXPECT_EQ(fake.iis_admin.Find("localhost/w3svc/2"), nullptr);
}

// The rows cover a site's own property, a folder's property, a missing folder and a site number
// that is not a number. A failed read puts the text !ERROR! into the variable, so a script can
// tell it from an empty value.
TEST_F(IisStatementsTest, GetIisProperty) {
  struct Case {
    const char* of_site;
    const char* site;
    const char* path;
    const char* name;
    const char* value;
  };
  const Case cases[] = {
      {"TRUE", "1", "", "ServerComment", "Default Web Site"},
      {"FALSE", "1{bar}TRUE", "shop", "DefaultDoc", "index.htm"},
      // References resolved twice: $F$ holds "$G$", which holds "shop".
      {"$NO$", "$ONE$", "$F$", "DefaultDoc", "index.htm"},
      {"FALSE", "1", "missing", "DefaultDoc", "!ERROR!"},
      {"TRUE", "abc", "", "ServerComment", "!ERROR!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.site) + " " + c.path);
    RunLogged({"Set Variable|NO|FALSE", "Set Variable|ONE|1", "Set Variable|G|shop",
               "Set Variable|F|$G$",
               std::string("Get IIS Property|") + c.of_site + "||" + c.site + "|" + c.path + "|" +
                   c.name + "|value"});
    EXPECT_EQ(Var("VALUE"), c.value);
  }
  // Reads the log after the last row, the one with site abc: the variable shows just !ERROR!,
  // while the reason is found in the log.
  EXPECT_TRUE(Logged("Get IIS Property: 'abc' is not a valid integer value"));
}

// The first run changes, pauses and deletes in one script; the second deletes what the first left.
// An empty folder in Delete Virtual Folder means the site's Root.
TEST_F(IisStatementsTest, SetIisPropertyAndTheSiteStatements) {
  RunLogged({"Set Variable|DOC|start.htm", "Set IIS Property|FALSE||1|shop|DefaultDoc|$DOC$",
             "Set IIS Property|TRUE||3||ServerComment|Intranet 2", "Control IIS Site|1|2",
             "Delete Virtual Folder|3|", "Delete IIS Site|abc"});
  EXPECT_EQ(Value("localhost/w3svc/1/Root/shop", "DefaultDoc"), "start.htm");
  EXPECT_EQ(Value("localhost/w3svc/3", "ServerComment"), "Intranet 2");
  // Control code 2 shows up as two calls on the site, Start and then Pause, and the order is part
  // of the expectation.
  const std::vector<std::string> pause = {"Start", "Pause"};
  EXPECT_EQ(fake.iis_admin.Find("localhost/w3svc/1")->calls, pause);
  // The root folder of site 3 is deleted; a site number that is not a number deletes nothing and
  // says so.
  EXPECT_EQ(fake.iis_admin.Find("localhost/w3svc/3/Root"), nullptr);
  EXPECT_NE(fake.iis_admin.Find("localhost/w3svc/1"), nullptr);
  EXPECT_TRUE(Logged("Delete IIS Site: 'abc' is not a valid integer value"));
  // Site 3 has already lost its Root by now, and its deletion still has to work; shop is still
  // there because the first run changed just its property.
  RunLogged({"Delete IIS Site|3", "Delete Virtual Folder|1|shop"});
  EXPECT_EQ(fake.iis_admin.Find("localhost/w3svc/3"), nullptr);
  EXPECT_EQ(fake.iis_admin.Find("localhost/w3svc/1/Root/shop"), nullptr);
}

TEST_F(IisStatementsTest, CreateIisSiteTakesEachParameterInItsPlace) {
  Load({"Set Variable|PORT|8080",
        "Create IIS Site|Shop|x|10.0.0.1|shop.example|$PORT$|443|90|TRUE|TRUE|FALSE|FALSE|FALSE|"
        "FALSE|25|2"});
  Run();
  // A site number that is not a number: the first free one.
  const std::string site = "localhost/w3svc/2";
  EXPECT_EQ(Value(site, "ServerComment"), "Shop");
  EXPECT_EQ(Value(site, "ServerBindings"), "10.0.0.1:8080:shop.example");
  EXPECT_EQ(Value(site, "SecureBindings"), "10.0.0.1:443:shop.example");
  EXPECT_EQ(Value(site, "ConnectionTimeout"), "90");
  // TRUE reads back as -1 here, while the folder flags in the virtual folder test read back as
  // True; the two expected texts are not interchangeable.
  EXPECT_EQ(Value(site, "AllowKeepAlive"), "-1");
  EXPECT_EQ(Value(site, "LogType"), "1");
  EXPECT_EQ(Value(site, "MaxConnections"), "25");
  EXPECT_EQ(Value(site, "ServerSize"), "2");
}

// The part of the permissions parameter after {bar} picks the folder of aspnet_regiis.exe: 2 gives
// v2.0.50727, 3 gives v4.0.30319, and other text such as v9.9 is used as the folder name itself.
// The metabase path passed with -s has no localhost/ in front, and an empty folder means the
// site's Root.
TEST_F(IisStatementsTest, CreateVirtualFolderAndItsAspNetRegistration) {
  struct Case {
    const char* folder;
    const char* application;
    const char* permissions;
    const char* object;
    const char* program;
    const char* parameters;
  };
  const Case cases[] = {
      {"shop", "2{bar}ShopPool", "2{bar}2", "localhost/w3svc/1/Root/shop",
       "C:\\WINDOWS\\Microsoft.NET\\Framework\\v2.0.50727\\aspnet_regiis.exe",
       "-s \"w3svc/1/Root/shop\""},
      {"", "0", "1{bar}3", "localhost/w3svc/1/Root",
       "C:\\WINDOWS\\Microsoft.NET\\Framework\\v4.0.30319\\aspnet_regiis.exe",
       "-s \"w3svc/1/Root\""},
      {"tools", "0", "0{bar}v9.9", "localhost/w3svc/1/Root/tools",
       "C:\\WINDOWS\\Microsoft.NET\\Framework\\v9.9\\aspnet_regiis.exe",
       "-s \"w3svc/1/Root/tools\""},
      // No ASP.NET part: nothing runs.
      {"docs", "1", "1", "localhost/w3svc/1/Root/docs", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    SetUp();
    // Launches are counted from here, so the check holds whether or not SetUp emptied the
    // launcher's list.
    const size_t earlier = fake.program_launcher.Launches().size();
    // The script text has doubled backslashes in the path, and the metabase must get single ones:
    // C:\\www\\shop becomes C:\www\shop. The last parameter is the site number.
    Load({std::string("Create Virtual Folder|") + c.folder +
          "|C:\\\\www\\\\shop|FALSE|TRUE|FALSE|TRUE|TRUE|FALSE|" + c.application + "|" +
          c.permissions + "|TRUE|index.htm|footer.htm|TRUE|FALSE|TRUE|.log=text/plain|1"});
    Run();
    EXPECT_EQ(Value(c.object, "Path"), "C:\\www\\shop");
    EXPECT_EQ(Value(c.object, "AccessRead"), "True");
    EXPECT_EQ(Value(c.object, "EnableDirBrowsing"), "True");
    EXPECT_EQ(Value(c.object, "DontLog"), "False");
    EXPECT_EQ(Value(c.object, "DefaultDocFooter"), "footer.htm");
    EXPECT_EQ(Value(c.object, "AuthBasic"), "True");
    // Stops the test before the next line dereferences a null pointer.
    ASSERT_NE(fake.iis_admin.Find(c.object), nullptr);
    EXPECT_EQ(fake.iis_admin.Find(c.object)->mime_maps.size(), 1u);
    const auto launches = fake.program_launcher.Launches();
    if (c.program == nullptr) {
      EXPECT_EQ(launches.size(), earlier);
      continue;
    }
    // Exactly one new launch is required before back() is read; an older entry could otherwise be
    // taken for this row's.
    ASSERT_EQ(launches.size(), earlier + 1);
    EXPECT_EQ(launches.back().file, c.program);
    EXPECT_EQ(launches.back().parameters, c.parameters);
    EXPECT_EQ(launches.back().folder, ExtractFilePath(c.program));
    EXPECT_FALSE(launches.back().show);
    EXPECT_TRUE(launches.back().wait);
  }
}

// The bar reaches the statement through $APP$. If the parameter were split before it is expanded,
// 2 and ShopPool would stay one text, and neither AppCreate2(2) nor the pool ShopPool would
// result.
TEST_F(IisStatementsTest, CreateVirtualFolderSplitsItsParametersAfterExpanding) {
  Load({"Set Variable|APP|2{bar}ShopPool",
        "Create Virtual Folder|shop|C:\\www|||||||$APP$|0||||||||1"});
  Run();
  EXPECT_EQ(Value("localhost/w3svc/1/Root/shop", "AppPoolId"), "ShopPool");
  EXPECT_EQ(fake.iis_admin.Find("localhost/w3svc/1/Root/shop")->calls,
            std::vector<std::string>{"AppCreate2(2)"});
  EXPECT_NE(fake.iis_admin.Find("localhost/w3svc/AppPools/ShopPool"), nullptr);
}

// 2{bar}2 asks for a registration, as in the first row of the table above, so the empty launch
// list comes from the failure: there is no site 7.
TEST_F(IisStatementsTest, NoRegistrationWhenTheFolderCannotBeMade) {
  Load({"Create Virtual Folder|shop|C:\\www|||||||0|2{bar}2||||||||7"});
  LogTo(kLog);
  Run();
  EXPECT_TRUE(fake.program_launcher.Launches().empty());
  EXPECT_TRUE(Logged("IISCreateVirtualFolder failed: no IIsWebServer object 7"));
}

// The added machine has a single site, 5, that localhost lacks. Seeing just Remote in the list
// shows that IISHOST replaces the local machine and does not add to it.
TEST_F(IisStatementsTest, IisHostNamesTheMachine) {
  fake.iis_admin.root->Add("IIsComputer", "web2")
      .Add("IIsWebService", "w3svc")
      .Add("IIsWebServer", "5")
      .values["ServerComment"] = std::string("Remote");
  Load({"Set Variable|IISHOST|web2", "Get IIS Site List|list", "Get IIS Site Index|Remote|idx"});
  Run();
  EXPECT_EQ(Var("LIST"), "Remote");
  EXPECT_EQ(Var("IDX"), "5");
}

// Each result statement falls back to its own empty answer: no text, 0 or !ERROR!. The exit code
// stays unset, so a machine without IIS does not fail the run.
TEST_F(IisStatementsTest, WithoutIisTheResultsSayNothing) {
  fake.iis_admin.installed = false;
  RunLogged({"Get IIS Site List|list", "Get IIS Site Index|Shop|idx",
             "Get IIS Property|TRUE||1||ServerComment|value", "IIS Anonymous User|anon",
             "Control IIS Site|1|0"});
  EXPECT_EQ(Var("LIST"), "");
  EXPECT_EQ(Var("IDX"), "0");
  EXPECT_EQ(Var("VALUE"), "!ERROR!");
  EXPECT_EQ(Var("ANON"), "");
  EXPECT_EQ(ctx.ExitCode, std::nullopt);
  EXPECT_TRUE(Logged("IISGetSiteList failed: IIS could not be reached"));
}

// IIS is switched off so that a question to it would leave a log line; the missing line shows that
// nothing was asked.
TEST_F(IisStatementsTest, AnonymousUserWithoutAVariableAsksNothing) {
  fake.iis_admin.installed = false;
  RunLogged({"IIS Anonymous User|"});
  EXPECT_FALSE(Logged("IIS could not be reached"));
}

TEST_F(IisStatementsTest, Iis7GoesThroughTheLibraries) {
  // Builds the four bytes of a registry DWORD, lowest byte first: 7 becomes 07 00 00 00.
  const auto dword = [](char value) { return std::string{value, 0, 0, 0}; };
  fake.registry.Put(platform::RootKey::kLocalMachine, "SOFTWARE\\Microsoft\\INetStp",
                    "MajorVersion", platform::kRegDword, dword(7));
  fake.registry.Put(platform::RootKey::kLocalMachine, "SOFTWARE\\Microsoft\\INetStp",
                    "MinorVersion", platform::kRegDword, dword(5));
  fake.program_resources.data = {{"DLL", "plain"}, {"DLLEX", "ex"}};
  ctx.SupportFolder = "C:\\TEMP\\qex1\\";
  const std::string plain = "C:\\TEMP\\qex1\\ahadmin_wrapper.dll";
  const std::string ex = "C:\\TEMP\\qex1\\ahadmin_wrapper_ex.dll";
  // The returned function keeps its own copy of the text, so it stays usable after answer returns.
  // The text ends with a NUL, as a C library would leave it in the caller's buffer.
  const auto answer = [](std::string buffer) {
    return [buffer](const std::vector<platform::ExportArgument>&) {
      return platform::ExportAnswer{1, {buffer + '\0'}, {}};
    };
  };
  fake.library_exports.exports[{ex, "GetIISPropertyEx"}] = answer("start.htm");
  fake.library_exports.exports[{plain, "GetIISProperty"}] = answer("Shop");
  fake.library_exports.exports[{plain, "DeleteIISSite"}] = answer("");
  // The folder property goes to the ex library, while the site property and the deletion go to the
  // plain one, as the calls checked below show.
  RunLogged({"Get IIS Property|FALSE||1{bar}TRUE|shop|DefaultDoc|doc",
             "Get IIS Property|TRUE||1||ServerComment|name", "Delete IIS Site|4"});
  EXPECT_EQ(Var("DOC"), "start.htm");
  EXPECT_EQ(Var("NAME"), "Shop");
  EXPECT_EQ(fake.file_system.files[ex], "ex");
  const auto& calls = fake.library_exports.calls;
  // The count must be right before calls[0] and calls[2] are read.
  ASSERT_EQ(calls.size(), 3u);
  const std::vector<platform::ExportArgument> ex_arguments = {
      1, "shop", "DefaultDoc", platform::ExportBuffer{102400}, 102400};
  EXPECT_TRUE(calls[0].arguments == ex_arguments);
  EXPECT_EQ(calls[2].name, "DeleteIISSite");
  EXPECT_TRUE(calls[2].arguments == std::vector<platform::ExportArgument>{4});
  // The metabase objects are not asked on IIS 7.
  EXPECT_NE(fake.iis_admin.Find("localhost/w3svc/1/Root/shop"), nullptr);

  // Libraries that cannot be written: a statement that reports nothing logs it and the run goes
  // on; one that has no exception frame of its own fails the run.
  ctx.Iis.HelperFolder.clear();
  // The helper folder was cleared just above so that the libraries must be written again, and this
  // makes the plain one fail.
  fake.file_system.failing_paths.insert(plain);
  ctx.ExitCode.reset();
  RunLogged({"Set Variable|SILENT|TRUE", "Delete IIS Site|4", "Get IIS Site List|list"});
  EXPECT_TRUE(Logged("Delete IIS Site: Unable to write the IIS 7 library " + plain));
  EXPECT_EQ(ctx.ExitCode, 11);
}

}  // namespace
}  // namespace qex
