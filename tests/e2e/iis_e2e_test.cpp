// Packed setups administer IIS through the project's test server (tests/iis_server/), registered
// in the prefix as "IISNamespace": the setup's late-bound ADSI calls run for real, and the test
// reads the metabase the server keeps in metabase.txt beside it. Without the server the
// statements answer as on a machine without IIS. With IIS 7.5 in the prefix's registry they go
// through the IIS 7 libraries instead: a stand-in (tests/iis7_helper_stub/) that records its
// export calls, or the setup program's own libraries, which find no IIS 7 under Wine.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/script_results.h"
#include "tests/e2e/setup_folder.h"
#include "tests/e2e/test_servers.h"

namespace qex::e2e {
namespace {

constexpr char kIisProductCode[] = "{55555555-2222-3333-4444-555555555555}";
constexpr char kInetStp[] = "SOFTWARE\\Microsoft\\INetStp";

std::string MetabasePath() { return TestProgramFolder() + "metabase.txt"; }

// The stored metabase: "<object path>" -> class for each object, "<object path>|<name>" -> value
// for each value.
std::map<std::string, std::string> ReadMetabase() {
  std::map<std::string, std::string> metabase;
  for (const std::vector<std::string>& fields : TabSeparatedLines(MetabasePath())) {
    if (fields.size() == 3 && fields[0] == "node") metabase[fields[1]] = fields[2];
    // An object line holds a tag, the path and the class; a value line holds a tag, the path, the
    // name, a field that is not kept here, and the value. The bar keeps the two kinds of key
    // apart: "localhost/w3svc/7" gives the class, "localhost/w3svc/7|ServerComment" a value. Other
    // lines are passed over.
    if (fields.size() == 5 && fields[0] == "value") {
      metabase[fields[1] + "|" + fields[2]] = fields[4];
    }
  }
  return metabase;
}

// Gives each test its setup folder and a registry without IIS 7. A test that needs IIS 7 creates
// an Iis75InRegistry object in its body, which runs after this constructor, so the deletion here
// cannot undo it.
class IisRunTest : public testing::Test {
 protected:
  // No IIS 7 in the registry unless a test puts it there (Iis75InRegistry), also after a run
  // that ended without removing it.
  IisRunTest() : setup("e2e_iis") { RegDeleteKeyA(HKEY_LOCAL_MACHINE, kInetStp); }

  unsigned long Run(const std::string& statements) {
    return RunStatements(setup, kIisProductCode, "E2E IIS", statements);
  }

  SetupFolder setup;
};

// Two setups run one after the other on the same metabase: the first creates site 7 with its
// folders, changes and queries them, and the second deletes them. The file is cleared only at the
// start, so the second run finds what the first one stored.
TEST_F(IisRunTest, SetupAdministersSitesAndFoldersThroughTheMetabaseObjects) {
  DeleteFileA(MetabasePath().c_str());
  ASSERT_TRUE(CallServerEntry(kIisServer, "DllRegisterServer"));
  // The statements build on each other in this order. DefaultDoc is created as index.htm, set to
  // start.htm and then read, so DOC shows that the write arrived. The query on the folder named
  // missing yields "!ERROR!" and must not keep the later statements from running. Control code 1
  // stops the site, read back as state 4, and 0 starts it, read back as 2.
  const std::string create =
      Statement("Create IIS Site",
                {"Qex Shop", "7", "127.0.0.1", "shop.test", "8080", "8443", "120", "TRUE", "TRUE",
                 "FALSE", "FALSE", "FALSE", "FALSE", "50", "1"}) +
      // The new site's root folder first, then a folder below it.
      Statement("Create Virtual Folder",
                {"", "C:\\qexshop", "FALSE", "TRUE", "FALSE", "FALSE", "TRUE", "FALSE", "0", "0",
                 "TRUE", "default.htm", "", "TRUE", "FALSE", "FALSE", "", "7"}) +
      Statement("Create Virtual Folder",
                {"store", "C:\\qexshop\\store", "FALSE", "TRUE", "FALSE", "FALSE", "TRUE", "FALSE",
                 "2|ShopPool", "1", "TRUE", "index.htm", "", "TRUE", "FALSE", "FALSE", "", "7"}) +
      Statement("Get IIS Property", {"FALSE", "", "7", "store", "AppPoolId", "POOL"}) +
      Statement("Set IIS Property", {"FALSE", "", "7", "store", "DefaultDoc", "start.htm"}) +
      Statement("Get IIS Property", {"FALSE", "", "7", "store", "DefaultDoc", "DOC"}) +
      Statement("Get IIS Property", {"FALSE", "", "7", "missing", "DefaultDoc", "NOFOLDER"}) +
      Statement("Get IIS Site List", {"SITES"}) +
      Statement("Get IIS Site Index", {"Qex Shop", "INDEX"}) +
      Statement("Control IIS Site", {"7", "1"}) +
      Statement("Get IIS Property", {"TRUE", "", "7", "", "ServerState", "STOPPED"}) +
      Statement("Control IIS Site", {"7", "0"}) +
      Statement("Get IIS Property", {"TRUE", "", "7", "", "ServerState", "STARTED"}) +
      Statement("IIS Anonymous User", {"ANON"}) +
      Statement("Get System Settings", {"ANON59", "59"});
  ASSERT_EQ(Run(create + WriteResults({"POOL", "DOC", "NOFOLDER", "SITES", "INDEX", "STOPPED",
                                       "STARTED", "ANON", "ANON59"})),
            0u);
  const std::pair<const char*, const char*> results[] = {
      {"POOL", "ShopPool"},     {"DOC", "start.htm"},       {"NOFOLDER", "!ERROR!"},
      {"INDEX", "7"},           {"STOPPED", "4"},           {"STARTED", "2"},
      {"ANON", "IUSR_QEXTEST"}, {"ANON59", "IUSR_QEXTEST"},
  };
  for (const auto& [variable, value] : results) {
    EXPECT_EQ(Result(setup, variable), value) << variable;
  }
  // The names are joined by "$NEWLINE$", which the results file receives expanded to a line
  // break (NEWLINE is a predefined variable), its carriage return perhaps as a reference.
  std::string sites = Result(setup, "SITES");
  for (const std::string return_text : {"&#13;", "&#xD;", "&#xd;", "\r"}) {
    // Each pass removes one occurrence and searches again from the start, so the loop ends when
    // none is left. Only the line feed then remains between the two names, whichever form the
    // carriage return had.
    for (size_t at; (at = sites.find(return_text)) != std::string::npos;) {
      sites.erase(at, return_text.size());
    }
  }
  EXPECT_EQ(sites, "Default Web Site\nQex Shop");
  std::map<std::string, std::string> metabase = ReadMetabase();
  const std::string site = "localhost/w3svc/7";
  const std::string folder = site + "/Root/store";
  // Objects by their class, values as the server stores them (truth values 1 and 0).
  const std::pair<std::string, const char*> stored[] = {
      {site, "IIsWebServer"},
      {site + "|ServerComment", "Qex Shop"},
      {site + "|ServerBindings", "127.0.0.1:8080:shop.test"},
      {site + "|SecureBindings", "127.0.0.1:8443:shop.test"},
      {site + "|ConnectionTimeout", "120"},
      {site + "|AllowKeepAlive", "-1"},
      {site + "|MaxConnections", "50"},
      {site + "|Calls", "Stop;Start"},
      {site + "/Root", "IIsWebVirtualDir"},
      {site + "/Root|Path", "C:\\qexshop"},
      {folder, "IIsWebVirtualDir"},
      {folder + "|Path", "C:\\qexshop\\store"},
      {folder + "|AccessRead", "1"},
      {folder + "|AccessScript", "1"},
      {folder + "|AccessExecute", "0"},
      {folder + "|AppPoolId", "ShopPool"},
      {folder + "|AppIsolated", "2"},
      {folder + "|DefaultDoc", "start.htm"},
      {"localhost/w3svc/AppPools/ShopPool", "IISApplicationPool"},
  };
  // Calls holds "Stop;Start" because the two control statements ran in that order. AllowKeepAlive
  // is expected as -1, the automation value for true, while the access flags are expected as 1 and
  // 0.
  for (const auto& [key, value] : stored) EXPECT_EQ(At(metabase, key), value) << key;
  // The temporary sites of the anonymous user (number 2, the first free one) are gone.
  EXPECT_EQ(At(metabase, "localhost/w3svc/2"), "(missing)");

  // The folder is deleted before the site it lies below, and the list is asked for last, so that
  // it shows the sites left after both deletions.
  ASSERT_EQ(
      Run(Statement("Delete Virtual Folder", {"7", "store"}) + Statement("Delete IIS Site", {"7"}) +
          Statement("Get IIS Site List", {"SITES"}) + WriteResults({"SITES"})),
      0u);
  EXPECT_EQ(Result(setup, "SITES"), "Default Web Site");
  metabase = ReadMetabase();
  EXPECT_EQ(At(metabase, site), "(missing)");
  EXPECT_EQ(At(metabase, folder), "(missing)");
  EXPECT_EQ(At(metabase, "localhost/w3svc/1|ServerComment"), "Default Web Site");
  EXPECT_TRUE(CallServerEntry(kIisServer, "DllUnregisterServer"));
}

TEST_F(IisRunTest, WithoutIisTheStatementsAnswerEmptyAndTheLogSaysWhy) {
  // Done first so that the outcome does not depend on whether an earlier test left the server
  // registered.
  ASSERT_TRUE(CallServerEntry(kIisServer, "DllUnregisterServer"));
  // "If" reads the property's result variable, which nothing set before: the script is valid,
  // and a folder's property (an empty parameter 1) may be asked for.
  ASSERT_EQ(Run(Statement("Get IIS Site List", {"SITES"}) +
                Statement("Get IIS Site Index", {"Default Web Site", "INDEX"}) +
                Statement("Get IIS Property", {"TRUE", "", "1", "", "ServerComment", "VALUE"}) +
                Statement("Get IIS Property", {"", "", "1", "shop", "DefaultDoc", "$FOLDER$"}) +
                Statement("If", {"FOLDER", "0", "!ERROR!", ""}) +
                Statement("Set Variable", {"FOLDERSEEN", "error"}) + Statement("End", {}) +
                Statement("IIS Anonymous User", {"ANON"}) +
                Statement("Create IIS Site", {"Shop", "3", "", "", "80", "", "60", "FALSE", "FALSE",
                                              "FALSE", "FALSE", "FALSE", "FALSE", "1", "0"}) +
                Statement("Control IIS Site", {"1", "1"}) +
                WriteResults({"SITES", "INDEX", "VALUE", "FOLDERSEEN", "ANON"})),
            0u);
  // Each kind of query has its own empty answer: no text for the list and the user, 0 for the
  // index and "!ERROR!" for a property. FOLDERSEEN is set only inside the If block, so "error"
  // shows that the folder query gave "!ERROR!" as well.
  EXPECT_EQ(Result(setup, "SITES"), "");
  EXPECT_EQ(Result(setup, "INDEX"), "0");
  EXPECT_EQ(Result(setup, "VALUE"), "!ERROR!");
  EXPECT_EQ(Result(setup, "FOLDERSEEN"), "error");
  EXPECT_EQ(Result(setup, "ANON"), "");
  EXPECT_TRUE(LogMentions(setup, "IISGetSiteList failed: IIS could not be reached"));
  EXPECT_TRUE(LogMentions(setup, "IISCreateSite failed: IIS could not be reached"));
}

// IIS 7.5 in the prefix's registry for the life of the object.
class Iis75InRegistry {
 public:
  // Has to be constructed before the setup runs and to live until it has ended. The version is
  // stored as two DWORD values, 7 and 5.
  Iis75InRegistry() {
    HKEY key = nullptr;
    RegCreateKeyExA(HKEY_LOCAL_MACHINE, kInetStp, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                    nullptr);
    for (const auto& [name, value] : {std::pair<const char*, DWORD>{"MajorVersion", 7},
                                      std::pair<const char*, DWORD>{"MinorVersion", 5}}) {
      RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    }
    RegCloseKey(key);
  }
  // The destructor of a copy would delete the key while the original still stands for it.
  Iis75InRegistry(const Iis75InRegistry&) = delete;
  Iis75InRegistry& operator=(const Iis75InRegistry&) = delete;
  ~Iis75InRegistry() { RegDeleteKeyA(HKEY_LOCAL_MACHINE, kInetStp); }
};

// A file that cannot be opened gives no lines, so when no call was recorded the comparison with
// the expected calls fails and shows an empty list.
std::vector<std::string> FileLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(IisRunTest, OnIis7TheStatementsCallTheLibraryExports) {
  const Iis75InRegistry iis75;
  const std::string calls = setup.path() + "iis7_calls.txt";
  DeleteFileA(calls.c_str());
  SetEnvironmentVariableA("QEX_IIS7_CALLS", calls.c_str());
  const std::string stub = FileText(TestProgramFolder() + "iis7_helper_stub.dll");
  ASSERT_FALSE(stub.empty());
  // A site number with "|TRUE" sends a property statement to the Ex library, a plain one to the
  // other library. In the folder statement "2|ShopPool" is split, with 2 going among the numbers
  // and ShopPool to the last argument; of "1|0" only the 1 is passed on, and the site number moves
  // from the last parameter to the second argument. TRUE and FALSE arrive as 1 and 0.
  const std::string statements =
      Statement("Create IIS Site", {"Qex Shop", "x", "10.0.0.1", "shop.test", "8080", "", "120",
                                    "TRUE", "FALSE", "TRUE", "FALSE", "TRUE", "TRUE", "50", "3"}) +
      Statement("Create Virtual Folder", {"store", "C:\\qexshop", "FALSE", "TRUE", "FALSE", "FALSE",
                                          "TRUE", "FALSE", "2|ShopPool", "1|0", "TRUE", "index.htm",
                                          "", "TRUE", "FALSE", "TRUE", ".q=text/q", "7"}) +
      Statement("Get IIS Property", {"FALSE", "", "7", "store", "DefaultDoc", "DOC"}) +
      Statement("Get IIS Property", {"TRUE", "", "7|TRUE", "", "a/b/c", "EX"}) +
      Statement("Set IIS Property", {"FALSE", "", "7", "store", "DefaultDoc", "start.htm"}) +
      Statement("Set IIS Property", {"FALSE", "", "7|TRUE", "store", "a/b", "v"}) +
      Statement("Get IIS Site List", {"SITES"}) +
      Statement("Get IIS Site Index", {"Qex Shop", "INDEX"}) +
      Statement("Control IIS Site", {"7", "2"}) + Statement("IIS Anonymous User", {"ANON"}) +
      Statement("Delete Virtual Folder", {"7", "store"}) + Statement("Delete IIS Site", {"7"});
  setup.Pack(ProductSource(kIisProductCode, "E2E IIS") + statements +
                 WriteResults({"DOC", "EX", "SITES", "INDEX", "ANON", "SUPPORTDIR"}),
             {{"DLL", stub}, {"DLLEX", stub}});
  setup.AddResource("good.res");
  ASSERT_EQ(setup.Run(), 0u);
  SetEnvironmentVariableA("QEX_IIS7_CALLS", nullptr);

  const std::string plain = "ahadmin_wrapper.dll|";
  const std::string ex = "ahadmin_wrapper_ex.dll|";
  // Compared as one list, so a missing, extra or reordered call fails. The site number "x" is
  // handed on untouched, and the empty SSL port stays as an empty argument between two bars.
  EXPECT_EQ(FileLines(calls),
            (std::vector<std::string>{
                plain + "CreateIISSite|Qex Shop|x|10.0.0.1|shop.test|8080||120|1|0|1|0|1|1|50|3",
                plain + "CreateIISSiteFolder|store|7|C:\\qexshop|0|1|0|0|1|0|2|1|1|index.htm||1|"
                        "0|1|.q=text/q|ShopPool",
                plain + "GetIISProperty|7|store|DefaultDoc|102400",
                ex + "GetIISPropertyEx|7||a/b/c|102400",
                plain + "SetIISProperty|7|store|DefaultDoc|start.htm",
                ex + "SetIISPropertyEx|7|store|a/b|v",
                plain + "GetIISSiteList|102400",
                plain + "GetIISSiteIndex|Qex Shop",
                plain + "ControlIISSite|7|2",
                plain + "GetIISAnonUser|102400",
                plain + "DeleteIISSiteFolder|7|store",
                plain + "DeleteIISSite|7",
            }));
  EXPECT_EQ(Result(setup, "DOC"), "plain DefaultDoc");
  EXPECT_EQ(Result(setup, "EX"), "ex a/b/c");
  EXPECT_NE(Result(setup, "SITES").find("Site B"), std::string::npos);
  EXPECT_EQ(Result(setup, "INDEX"), "9");
  // A buffer filled without a terminator: the text ends at the buffer's end.
  const std::string anonymous = "<ANON>" + std::string(102400, 'U') + "</ANON>";
  // Searched in the raw file together with both tags, so that one character too few or too many
  // fails: exactly 102400 must arrive.
  EXPECT_NE(FileText(setup.path() + "results.xml").find(anonymous), std::string::npos);
  EXPECT_TRUE(LogMentions(setup,
                          "GetIISAnonUser filled its 102400-byte buffer without a "
                          "terminator"));
  // The libraries are gone with the setup program.
  const std::string support = Result(setup, "SUPPORTDIR");
  EXPECT_EQ(GetFileAttributesA((support + "ahadmin_wrapper.dll").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetFileAttributesA((support + "ahadmin_wrapper_ex.dll").c_str()),
            INVALID_FILE_ATTRIBUTES);
}

// The registry announces IIS 7.5 while the administration objects are unregistered, so the setup
// takes the way through its own libraries and their calls fail. The run itself must still end with
// 0.
TEST_F(IisRunTest, OnIis7WithoutItsObjectsTheOwnLibrariesAnswerTheirDefaults) {
  const Iis75InRegistry iis75;
  ASSERT_TRUE(CallServerEntry(kAppHostServer, "DllUnregisterServer"));
  ASSERT_EQ(Run(Statement("Get IIS Site List", {"SITES"}) +
                Statement("Get IIS Site Index", {"Default Web Site", "INDEX"}) +
                Statement("Get IIS Property", {"TRUE", "", "1", "", "name", "VALUE"}) +
                Statement("Get IIS Property", {"TRUE", "", "1|TRUE", "", "a/b", "EXVALUE"}) +
                Statement("IIS Anonymous User", {"ANON"}) +
                Statement("Create IIS Site", {"Shop", "3", "", "", "80", "", "60", "FALSE", "FALSE",
                                              "FALSE", "FALSE", "FALSE", "FALSE", "1", "0"}) +
                Statement("Control IIS Site", {"1", "1"}) +
                WriteResults({"SITES", "INDEX", "VALUE", "EXVALUE", "ANON"})),
            0u);
  // These answers are the same as in the test without IIS, so only the log lines below tell which
  // way was taken.
  EXPECT_EQ(Result(setup, "SITES"), "");
  EXPECT_EQ(Result(setup, "INDEX"), "0");
  EXPECT_EQ(Result(setup, "VALUE"), "!ERROR!");
  EXPECT_EQ(Result(setup, "EXVALUE"), "!ERROR!");
  EXPECT_EQ(Result(setup, "ANON"), "");
  // Each line names the export that failed; GetIISPropertyEx among them shows that "1|TRUE"
  // reached the Ex library here too.
  EXPECT_TRUE(LogMentions(setup, "IIS 7 library: CreateIISSite failed"));
  EXPECT_TRUE(LogMentions(setup, "IIS 7 library: ControlIISSite failed"));
  EXPECT_TRUE(LogMentions(setup, "IIS 7 library: GetIISPropertyEx failed"));
  // The metabase objects were not asked.
  EXPECT_FALSE(LogMentions(setup, "IIS could not be reached"));
}

}  // namespace
}  // namespace qex::e2e
