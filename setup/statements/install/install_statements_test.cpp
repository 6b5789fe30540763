/*
 * Runs short scripts of install statements and checks what comes out on the two paths they can
 * take: property rows queued for the installer, or a head list and a spooler call for the native
 * engine. RunInstall loads the statements, resets what an earlier run left in ctx and host, and
 * runs them; Queued and Recorded then read the results back past the prologue's rows. Cache mode,
 * media folders, platform and fake results have to be set before RunInstall, since they take
 * effect during that call.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "setup/statements/testing/script_test_fixture.h"

namespace qex {
namespace {

using Lines = std::vector<std::string>;

// Runs install statements, each with the command header "HD<index>", and reads back what they
// queued for the installer and handed to the native engine. A "!" in a statement line stands for
// a "|" inside a parameter.
class InstallStatementsTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    // With these pairs C:\$DIR$ expands to C:\Prog, and MULTI holds a line break, which shows up
    // as $NEWLINE$ in the queued values.
    properties = {"DIR", "Prog", "MULTI", "a\r\nb"};
  }

  // `variables` are NAME, value pairs given on the command line.
  void RunInstall(const Lines& statements, const Lines& variables = {}) {
    Load(statements);
    std::vector<std::string> lines = ctx.Script.ParameterLists.at(0).Lines();
    // The swap has to wait until Load has split the statement lines, since a "|" written in the
    // statement would start a new parameter there.
    for (std::string& line : lines) std::replace(line.begin(), line.end(), '!', '|');
    ctx.Script.ParameterLists = {HashedStringList(lines)};
    std::vector<std::string> headers;
    for (size_t i = 0; i < statements.size(); ++i) {
      headers.insert(headers.end(), {"HD" + std::to_string(i), std::to_string(i)});
    }
    ctx.Script.CommandHeaders = HashedStringList(headers);
    ctx.Script.CacheMode = cache_mode;
    if (!media_folders.empty()) ctx.Script.MediaFolders = HashedStringList(media_folders);
    ctx.CommandLineProperties = properties;
    ctx.CommandLineProperties.insert(ctx.CommandLineProperties.end(), variables.begin(),
                                     variables.end());
    // A test may call RunInstall several times, so what the last run queued, recorded or called is
    // dropped here. ctx.Native, host.native.result and the message boxes shown are kept, and tests
    // set or clear those themselves.
    ctx.Installer = {};
    ctx.Shortcuts = {};
    ctx.Prologue.InstallerProperties.clear();
    ctx.ExitCode.reset();
    host.calls.clear();
    host.native.calls.clear();
    // The prologue switches every statement's rows off first.
    prologue_entries = statements.size();
    // The package's platform as "Set 64 Bit Mode" would set it.
    Run([this](int) {
      ctx.Views.PackagePlatform = package_platform;
      return true;
    });
  }

  // The properties the statements queued, as "NAME=value".
  Lines Queued() const {
    const InstallerState& state = ctx.Installer;
    Lines queued;
    // Names and values are parallel, and the prologue's rows come first: after one statement, row
    // 0 belongs to the prologue and AHD0=TRUE is row 1.
    for (size_t i = prologue_entries; i < state.PendingPropertyNames.size(); ++i) {
      queued.push_back(state.PendingPropertyNames[i] + "=" + state.PendingPropertyValues[i]);
    }
    return queued;
  }
  // The installer property record after the prologue's pairs, as "NAME=value".
  Lines Recorded() const {
    const std::vector<std::string>& record = ctx.Prologue.InstallerProperties;
    Lines recorded;
    // A pair takes two slots here, so with two statements reading starts at index 4, against row 2
    // in the queue.
    for (size_t i = 2 * prologue_entries; i + 1 < record.size(); i += 2) {
      recorded.push_back(record[i] + "=" + record[i + 1]);
    }
    return recorded;
  }

  Lines properties;
  int cache_mode = 0;
  std::vector<std::string> media_folders;
  std::string package_platform = "Win32";
  size_t prologue_entries = 0;
};

// Fifteen parameters of "Install Service": service name, display name, description, load order
// group and dependencies are parameters 4, 5, 6, 9 and 10.
const char kService[] =
    "Install Service|x|C:\\$DIR$\\\\bin|x|Svc $DIR$|Display|Describe|0|FALSE|Group|dep1~dep2|"
    "0|1|user|$DIR$pw|-run";

// QueueRecordedProperty writes a pair to the queue and to the record, so the same expected list is
// checked against both. The activation row, "A" plus the header, comes first; the values follow in
// the order the statement lists them, named "P", header, "_" and number.
TEST_F(InstallStatementsTest, InstallerPathQueuesActivationAndValues) {
  struct Case {
    std::string statement;
    Lines queued;
  };
  // The first path reads C:\$DIR$\\Sub in the script; expanding it and then collapsing doubled
  // backslashes gives C:\Prog\Sub. The service's description has number 9 and so comes last, and
  // its password is queued with its real text although it is marked secret.
  const Case cases[] = {
      {"Install Files|x|x|C:\\$DIR$\\\\Sub", {"AHD0=TRUE", "PHD0_1=C:\\Prog\\Sub"}},
      {"Install Assembly|x|TRUE|C:\\$DIR$", {"AHD0=TRUE", "PHD0_1=C:\\Prog"}},
      {"Install ODBC Driver|Drv|x|x|C:\\$DIR$", {"AHD0=TRUE", "PHD0_1=C:\\Prog"}},
      {kService,
       {"AHD0=TRUE", "PHD0_1=C:\\Prog\\bin", "PHD0_2=Svc Prog", "PHD0_3=Display", "PHD0_4=Group",
        "PHD0_5=dep1$NULL$dep2", "PHD0_6=user", "PHD0_7=Progpw", "PHD0_8=-run", "PHD0_9=Describe"}},
      // Only parameters holding a "$" reach the package.
      {"Write Registry|0|2|Software\\Ostwick|Name|Data|TRUE|FALSE", {"AHD0=TRUE"}},
      {"Write Registry|0|2|Software\\Ostwick|$DIR$|Data|TRUE|FALSE", {"AHD0=TRUE", "PHD0_2=Prog"}},
      {"Write Registry|0|2|Soft\\\\$DIR$|N|$MULTI$|TRUE|FALSE",
       {"AHD0=TRUE", "PHD0_1=Soft\\Prog", "PHD0_3=a$NEWLINE$b"}},
      {"Create File Type|Ost.Doc|$DIR$.exe|Document|icon.ico|1|.ost|open",
       {"AHD0=TRUE", "PHD0_1=Ost.Doc", "PHD0_2=Prog.exe", "PHD0_3=Document", "PHD0_4=icon.ico",
        "PHD0_5=1"}},
      {"Advertised File Type|Ost.Doc|$DIR$.exe|Document|icon.ico|1|.ost|open", {"AHD0=TRUE"}},
      {"Create Shortcut|C:\\$DIR$\\app.exe|App|C:\\Menu|Tip|-a|C:\\Work|i.ico|0|1",
       {"AHD0=TRUE", "PHD0_1=C:\\Menu", "PHD0_2=C:\\Prog\\app.exe", "PHD0_3=-a",
        "PHD0_4=C:\\Work"}},
      {"Advertised Shortcut|C:\\$DIR$\\app.exe|App|C:\\Menu|Tip|-a|C:\\Work|i.ico|0|1",
       {"AHD0=TRUE", "PHD0_1=C:\\Menu", "PHD0_2=C:\\Prog\\app.exe", "PHD0_3=-a",
        "PHD0_4=C:\\Work"}},
      {"Create Folder|C:\\$MULTI$", {"AHD0=TRUE", "PHD0_1=C:\\a$NEWLINE$b"}},
      {"Copy/Move Local Files|C:\\$DIR$|*.txt|D:\\$DIR$|new|TRUE|x|TRUE",
       {"AHD0=TRUE", "PHD0_1=C:\\Prog", "PHD0_2=D:\\Prog"}},
      {"Delete Files|C:\\$DIR$|*.tmp", {"AHD0=TRUE", "PHD0_1=C:\\Prog"}},
      {"Edit INI File|C:\\$DIR$|a.ini|0|Sec $DIR$|Key|Val",
       {"AHD0=TRUE", "PHD0_1=C:\\Prog", "PHD0_2=Sec Prog", "PHD0_3=Key", "PHD0_4=Val"}},
      {"Control Service|Svc$DIR$|arg|0|TRUE", {"AHD0=TRUE", "PHD0_1=SvcProg", "PHD0_2=arg"}},
      {"Set Environment|PATH|C:\\$DIR$|0|1|TRUE|TRUE", {"AHD0=TRUE", "PHD0_1=C:\\Prog"}},
      {"Create ODBC DSN|Dsn|Drv|TRUE|A=1", {"AHD0=TRUE"}},
  };
  for (const Case& c : cases) {
    RunInstall({c.statement});
    EXPECT_EQ(Queued(), c.queued) << c.statement;
    EXPECT_EQ(Recorded(), c.queued) << c.statement;
    EXPECT_TRUE(host.native.calls.empty()) << c.statement;
    EXPECT_EQ(ctx.ExitCode, std::nullopt) << c.statement;
  }
}

// Install statements put their command header in front of the head list; the others pass their own
// texts or an empty list. The plain and the advertised form of a file type or shortcut hand over
// the same action.
TEST_F(InstallStatementsTest, NativePathFillsTheHeadListAndSpools) {
  struct Case {
    std::string statement;
    std::string action;
    Lines head;
  };
  const Case cases[] = {
      {"Install Files|x|x|C:\\$DIR$", "Install Files", {"HD0"}},
      {"Install Assembly|x|TRUE|C:\\$DIR$", "Install Assembly", {"HD0"}},
      {"Install ODBC Driver|Drv|x|x|C:\\$DIR$", "Install ODBC Driver", {"HD0"}},
      {kService,
       "Install Service",
       {"HD0", "Svc Prog", "Display", "Describe", "Group", "dep1$NULL$dep2"}},
      {"Create File Type|Ost.Doc|$DIR$.exe|Document|icon.ico|1|.ost|open",
       "Create File Type",
       {"Ost.Doc", "Prog.exe", "Document", "icon.ico", "1"}},
      {"Advertised File Type|Ost.Doc|$DIR$.exe|Document|icon.ico|1|.ost|open",
       "Create File Type",
       {"Ost.Doc", "Prog.exe", "Document", "icon.ico", "1"}},
      {"Create Shortcut|C:\\$DIR$\\\\app.exe|App $DIR$|C:\\Menu|Tip|-a|C:\\Work|i.ico|0|1",
       "Create Shortcut",
       {"App Prog", "Tip", "C:\\Menu", "C:\\Prog\\app.exe", "-a", "C:\\Work"}},
      {"Advertised Shortcut|C:\\$DIR$\\app.exe|App|C:\\Menu|Tip|-a|C:\\Work|i.ico|0|1",
       "Create Shortcut",
       {"App", "Tip", "C:\\Menu", "C:\\Prog\\app.exe", "-a", "C:\\Work"}},
      {"Control Service|Svc$DIR$|arg|0|TRUE", "Control Service", {"SvcProg"}},
      {"Write Registry|0|2|Software\\$DIR$|N|D|TRUE|FALSE", "Write Registry", {}},
      {"Create Folder|C:\\$DIR$", "Create Folder", {}},
      {"Copy/Move Local Files|C:\\a|*|C:\\b|n|TRUE|x", "Copy/Move Local Files", {}},
      {"Delete Files|C:\\a|*.tmp", "Delete Files", {}},
      {"Edit INI File|C:\\a|a.ini|0|S|K|V", "Edit INI File", {}},
      {"Set Environment|PATH|C:\\a|0|1|TRUE|TRUE", "Set Environment", {}},
      {"Create ODBC DSN|Dsn|Drv|TRUE|A=1", "Create ODBC DSN", {}},
  };
  for (const bool delayed : {false, true}) {
    for (const Case& c : cases) {
      // A list left by an earlier statement never reaches this one's action.
      ctx.Native.DescriptionPrefix = {"stale"};
      RunInstall({c.statement},
                 {"NATIVE_ENGINE", "true", "DELAYUNTIL_APPLYCHANGES", delayed ? "TRUE" : "FALSE"});
      // The list is assigned even when it is empty, which is what clears "stale" for statements
      // such as Create Folder.
      EXPECT_EQ(ctx.Native.DescriptionPrefix, c.head) << c.statement;
      EXPECT_EQ(host.native.calls,
                Lines{"NativeSpooler " + c.action + " 1" + (delayed ? " spool" : " now")})
          << c.statement;
      EXPECT_TRUE(Queued().empty()) << c.statement;
      EXPECT_TRUE(ctx.Installer.ShortcutEdits.empty() && ctx.Installer.ProgIdEdits.empty());
    }
  }
}

// A text is looked up by the statement's id and its number among the statement's localizable
// texts, not by its parameter index: the load order group is parameter 9 but text 4.
TEST_F(InstallStatementsTest, LocalizedTextsCountFromOneAmongTheStatementsOwn) {
  // The service's third localizable text is its parameter 6, the description.
  const std::string id = "{00000000-0000-0000-0000-000000000002}";
  ctx.Translations.Keys = HashedStringList({id, id, id, id, id});
  ctx.Translations.Originals = {"Svc $DIR$", "Display", "Describe", "Group", "dep1~dep2"};
  ctx.Translations.Translated = {"Dienst", "Anzeige", "Beschreibung $DIR$", "Gruppe", "a~b"};
  // The first statement sets the run language before the service reads its texts. It also takes
  // index 0, so the service's header is HD1.
  RunInstall({"Set Variable|LANGUAGE|German", kService});
  const Lines queued = Queued();
  // One activation row and nine values. A wrong size must stop the test here, since the iterators
  // below rely on it.
  ASSERT_EQ(queued.size(), 10u);
  // Rows 0 and 1 are AHD1 and the target folder, so rows 2 to 5 hold values 2 to 5. The "~" is
  // replaced after translation, which turns a~b into a$NULL$b.
  EXPECT_EQ(Lines(queued.begin() + 2, queued.begin() + 6),
            (Lines{"PHD1_2=Dienst", "PHD1_3=Anzeige", "PHD1_4=Gruppe", "PHD1_5=a$NULL$b"}));
  // Variables are expanded in the translated text, so $DIR$ in the translation becomes Prog.
  EXPECT_EQ(queued.back(), "PHD1_9=Beschreibung Prog");
}

// The advertised form queues no values, so the translation travels as an edit: the ProgID as
// written, the translated ProgID, and the translated and expanded description.
TEST_F(InstallStatementsTest, AdvertisedFileTypeRenamesTheProgIdInTheRunLanguage) {
  const std::string id = "{00000000-0000-0000-0000-000000000002}";
  ctx.Translations.Keys = HashedStringList({id, id});
  ctx.Translations.Originals = {"Ost.Doc", "Document"};
  ctx.Translations.Translated = {"Ost.Dokument", "Dokument $DIR$"};
  RunInstall({"Set Variable|LANGUAGE|German",
              "Advertised File Type|Ost.Doc|x.exe|Document|icon.ico|1|.ost|open"});
  EXPECT_EQ(Queued(), Lines{"AHD1=TRUE"});
  EXPECT_EQ(ctx.Installer.ProgIdEdits, (Lines{"Ost.Doc", "Ost.Dokument", "Dokument Prog"}));
}

// The edit carries the name as short|long. The short part is the first six characters without
// trailing spaces, plus ~1: "Program Manager" gives Progra~1, while "My Ap Tool" is cut after its
// second space and gives My Ap~1.
TEST_F(InstallStatementsTest, ShortcutEditNamesAndWindows7Lists) {
  struct Case {
    std::string name;
    std::string icon;   // parameter 7: icon file | exclusion flag
    std::string index;  // parameter 8: icon index | application id
    std::string show;   // parameter 9: show code | pin flags
    platform::OsVersion windows;
    std::string edit_name;
    Lines app_ids;
    Lines exclusions;
    // Entries have the form link file|flags|target.
    Lines pins;
  };
  const std::string lnk = "C:\\Menu\\";
  const Case cases[] = {
      {"Ab",
       "i.ico!TRUE",
       "0!Ostwick.App",
       "1!7X",
       {6, 1},
       "Ab~1|Ab",
       {lnk + "Ab.lnk", "Ostwick.App"},
       {lnk + "Ab.lnk"},
       {lnk + "Ab.lnk|7X|C:\\Prog\\app.exe"}},
      // No "|": the flag counts as FALSE; an empty tail pins nothing.
      {"Program Manager", "i.ico", "0", "1!", {10, 0}, "Progra~1|Program Manager", {}, {}, {}},
      {"My Ap Tool", "i.ico!FALSE", "0!", "1", {6, 2}, "My Ap~1|My Ap Tool", {}, {}, {}},
      // Before Windows 7 only the pin list is filled.
      {"Tool",
       "i.ico!TRUE",
       "0!Ostwick.App",
       "1!8",
       {6, 0},
       "Tool~1|Tool",
       {},
       {},
       {lnk + "Tool.lnk|8|C:\\Prog\\app.exe"}},
  };
  for (const Case& c : cases) {
    fake.system_info.version = c.windows;
    RunInstall({"Create Shortcut|C:\\$DIR$\\app.exe|" + c.name + "|C:\\\\Menu|Tip $DIR$|-a|C:\\W|" +
                c.icon + "|" + c.index + "|" + c.show});
    EXPECT_EQ(ctx.Installer.ShortcutEdits, (Lines{"PHD0_1", c.edit_name, "Tip Prog"})) << c.name;
    // An application id needs text after the "|": 0!Ostwick.App gives one, while 0 and 0! give
    // none.
    EXPECT_EQ(ctx.Shortcuts.AppIds, c.app_ids) << c.name;
    EXPECT_EQ(ctx.Shortcuts.NewInstallExclusions, c.exclusions) << c.name;
    EXPECT_EQ(ctx.Shortcuts.Pins, c.pins) << c.name;
  }
  // The native path fills the Windows 7 lists too.
  fake.system_info.version = {6, 1};
  RunInstall({"Advertised Shortcut|C:\\app.exe|Ab|C:\\Menu|Tip|-a|C:\\W|i|0|1!7"},
             {"NATIVE_ENGINE", "TRUE"});
  EXPECT_EQ(ctx.Shortcuts.Pins, Lines{"C:\\Menu\\Ab.lnk|7|C:\\app.exe"});
  EXPECT_TRUE(ctx.Installer.ShortcutEdits.empty());
}

// The translated and expanded name is used in both places: cut to Bearbe~1 in the edit, and in
// full for the link file that is pinned. A pin under the untranslated name would miss the
// shortcut.
TEST_F(InstallStatementsTest, LocalizedShortcutNameNamesTheShortcutFile) {
  const std::string id = "{00000000-0000-0000-0000-000000000002}";
  ctx.Translations.Keys = HashedStringList({id, id});
  ctx.Translations.Originals = {"Editor", "Tip"};
  ctx.Translations.Translated = {"Bearbeiter $DIR$", "Hinweis"};
  RunInstall({"Set Variable|LANGUAGE|German",
              "Create Shortcut|C:\\app.exe|Editor|C:\\Menu|Tip|-a|C:\\W|i|0|1!7"});
  EXPECT_EQ(ctx.Installer.ShortcutEdits, (Lines{"PHD1_1", "Bearbe~1|Bearbeiter Prog", "Hinweis"}));
  EXPECT_EQ(ctx.Shortcuts.Pins, Lines{"C:\\Menu\\Bearbeiter Prog.lnk|7|C:\\app.exe"});
}

// Both statements queue their rows the same way, but Set Environment does so with redirection off.
// One of the two disables it, so the count is 1 and not 2.
TEST_F(InstallStatementsTest, SetEnvironmentQueuesWithoutFileSystemRedirection) {
  fake.SetWow64(true);
  package_platform = "x64";
  RunInstall({"Set Environment|PATH|C:\\a|0|1|TRUE|TRUE", "Create Folder|C:\\a"});
  EXPECT_EQ(fake.file_system.redirection_disables, 1);
  // The guard in RunInstallWork restores redirection when the statement returns, so it is on again
  // after the run.
  EXPECT_FALSE(fake.file_system.RedirectionOff());
  EXPECT_EQ(Queued(), (Lines{"AHD0=TRUE", "PHD0_1=C:\\a", "AHD1=TRUE", "PHD1_1=C:\\a"}));
}

TEST_F(InstallStatementsTest, StatementWithoutCommandHeaderFailsOnTheInstallerPath) {
  // Load and Run are called directly, because RunInstall would supply the header that must be
  // absent here.
  Load({"Create Folder|C:\\a"});
  Run();
  EXPECT_EQ(ctx.ExitCode, 11);
  ASSERT_EQ(fake.message_boxes.shown.size(), 1u);
  EXPECT_NE(fake.message_boxes.shown[0].text.find("Unable to obtain command headers"),
            std::string::npos);
}

// The native engine's outcome ends the run or lets it go on.
TEST_F(InstallStatementsTest, FailedNativeActionEndsTheRun) {
  struct Case {
    bool spooler_result;
    Lines variables;
    // Whether the statement after the install statement still runs, seen by whether it sets T.
    bool goes_on;
    // Native calls in order; an empty list means the action was refused before the spooler was
    // asked.
    Lines calls;
  };
  const std::string spool = "NativeSpooler Install Files 1 now";
  const Case cases[] = {
      {true, {}, true, {spool}},
      {false, {}, false, {spool, "RollbackNative"}},
      {false, {"NATIVE_ROLLBACK", "false"}, false, {spool}},
      // In maintenance the sources must be at hand; a silent run cannot ask for them.
      {true, {"MAINTENANCE", "TRUE", "SILENT", "TRUE"}, false, {}},
      // Queued actions check their sources when they are replayed.
      {true,
       {"MAINTENANCE", "TRUE", "SILENT", "TRUE", "DELAYUNTIL_APPLYCHANGES", "TRUE"},
       true,
       {"NativeSpooler Install Files 1 spool"}},
  };
  for (const Case& c : cases) {
    // T is not given on the command line: a silent run keeps such a variable as given.
    Lines variables = {"NATIVE_ENGINE", "TRUE", "LASTERROR", ""};
    variables.insert(variables.end(), c.variables.begin(), c.variables.end());
    host.native.result = c.spooler_result;
    RunInstall({"Install Files|x|x|C:\\a", "Set Variable|T|after"}, variables);
    EXPECT_EQ(host.native.calls, c.calls);
    EXPECT_EQ(Var("T"), c.goes_on ? "after" : "");
    // Ending the run this way sets no exit code, unlike a missing command header, which gives 11.
    EXPECT_EQ(ctx.ExitCode, std::nullopt);
  }
  // LASTERROR is left off the command line this time, since a silent run would keep the given
  // value and hide the message. The spooler result is still true from the last case, so the
  // refusal comes from the sources.
  RunInstall({"Install Files|x|x|C:\\a"},
             {"NATIVE_ENGINE", "TRUE", "MAINTENANCE", "TRUE", "SILENT", "TRUE"});
  EXPECT_EQ(Var("LASTERROR"),
            "Original setup sources required to complete operation, sources not found");
}

// A fetch needs cache mode 2, a non-empty media folder and a statement that installs from media,
// on either path. Where one of these is absent, the fetch is skipped but the statement is still
// handed over.
TEST_F(InstallStatementsTest, MediaAreFetchedForInstallStatementsInCacheMode2) {
  struct Case {
    int cache_mode;
    Lines media;
    std::string statement;
    Lines variables;
    bool fetched;
  };
  const std::string files = "Install Files|x|x|C:\\a";
  const Case cases[] = {
      {2, {"OFFLINE\\"}, files, {}, true},
      {2, {"OFFLINE\\"}, kService, {}, true},
      {2, {"OFFLINE\\"}, files, {"NATIVE_ENGINE", "TRUE"}, true},
      {1, {"OFFLINE\\"}, files, {}, false},
      {2, {""}, files, {}, false},
      {2, {"OFFLINE\\"}, "Create Folder|C:\\a", {}, false},
      // Media given up on earlier are not fetched again; the statement is still queued.
      {2, {"OFFLINE\\"}, files, {"ABORTEDONERROR", "TRUE"}, false},
  };
  for (const Case& c : cases) {
    cache_mode = c.cache_mode;
    media_folders = c.media;
    RunInstall({c.statement}, c.variables);
    EXPECT_EQ(host.Called("PrepareInstallerCache OFFLINE\\"), c.fetched) << c.statement;
    const bool handed_over = !Queued().empty() || !host.native.calls.empty();
    EXPECT_TRUE(handed_over) << c.statement;
  }
}

TEST_F(InstallStatementsTest, MediaFailureStopsTheRunOrGivesUpOnMedia) {
  cache_mode = 2;
  // The first two statements share a folder, so the number of fetches tells whether the second one
  // tried again. Set Variable has no media.
  media_folders = {"OFFLINE\\", "OFFLINE\\", ""};
  host.cache.media_error = "No media";
  ctx.DialogWindowHandle = 0;
  const Lines script = {"Install Files|x|x|C:\\a", "Install Assembly|x|x|C:\\b",
                        "Set Variable|T|after"};

  // ABORTONERROR: the native changes are rolled back and the run ends.
  RunInstall(script, {"T", ""});
  ASSERT_EQ(fake.message_boxes.shown.size(), 1u);
  EXPECT_EQ(fake.message_boxes.shown[0].text, "No media");
  EXPECT_EQ(fake.message_boxes.shown[0].style, platform::kMessageBoxIconError);
  EXPECT_TRUE(host.Called("SetProgressPause pause error"));
  // The rollback is asked for even though this run is on the installer path and spooled nothing.
  EXPECT_EQ(host.native.calls, Lines{"RollbackNative"});
  // FetchMedia runs before the activation row is queued, so a failed fetch leaves no half-queued
  // statement behind.
  EXPECT_TRUE(Queued().empty());
  EXPECT_EQ(Var("T"), "");

  // Otherwise the run goes on without media, and later statements do not try again.
  fake.message_boxes.shown.clear();
  RunInstall(script, {"T", "", "ABORTONERROR", "FALSE", "NATIVE_ENGINE", "TRUE"});
  EXPECT_EQ(fake.message_boxes.shown.size(), 1u);
  EXPECT_EQ(Var("ABORTEDONERROR"), "TRUE");
  EXPECT_EQ(host.native.calls,
            (Lines{"NativeSpooler Install Files 1 now", "NativeSpooler Install Assembly 2 now"}));
  EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "PrepareInstallerCache OFFLINE\\"), 1);
  EXPECT_EQ(Var("T"), "after");

  // A silent run shows nothing and leaves the reason in the debug log.
  fake.message_boxes.shown.clear();
  LogTo("C:\\log.txt");
  RunInstall(script, {"T", "", "SILENT", "TRUE", "LOGGED", "C:\\log.txt"});
  EXPECT_TRUE(fake.message_boxes.shown.empty());
  const Lines log = LogLines("C:\\log.txt");
  EXPECT_NE(std::find(log.begin(), log.end(), "Installation media: No media"), log.end());
}

}  // namespace
}  // namespace qex
