/*
 * Tests the installer path from ApplyInstallerChanges down to a fake installer, and the builders
 * of the command line and the exchange text directly. The fixture joins a run context over the
 * fake platform, a worker runtime, recording package edits and the driver. A test changes the
 * parameters or the fake's prepared results, calls Apply and reads what the fakes recorded.
 * Variables, recorded calls and files outlive a run, so tests with several runs reset what they
 * compare.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/fake/fake_platform.h"
#include "setup/actions/workers/progress_delegate.h"
#include "setup/debug_log/debug_log.h"
#include "setup/installer/driver/apply_installer_changes.h"
#include "setup/installer/driver/exchange_file.h"
#include "setup/installer/driver/installer_command_line.h"
#include "setup/installer/driver/msi_thread.h"
#include "setup/variables/installer_properties.h"
#include "setup/variables/predefined_variables.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

constexpr char kProduct[] = "{11111111-2222-3333-4444-555555555555}";
constexpr char kPackage[] = "C:\\Temp\\qex1\\setup.msi";
// Has to stay the fixture's TempFolder followed by kProduct, which is how PropertyExchangePath
// builds the name.
constexpr char kExchange[] = "C:\\Temp\\{11111111-2222-3333-4444-555555555555}";

// Records the package edits; `fail_at` makes that edit raise.
class FakeEdits : public PackageEditCalls {
 public:
  void CleanTempPackages(const std::string& product_code) override {
    Call("CleanTempPackages " + product_code);
  }
  void WriteMsiProperties(const std::string& package_path) override {
    Call("WriteMsiProperties " + package_path);
  }
  void SetComponentBitness(const std::string& package_path, const std::string& platform) override {
    Call("SetComponentBitness " + package_path + " " + platform);
  }
  void SetMsiWordCount(const std::string& package_path) override {
    Call("SetMsiWordCount " + package_path);
  }
  void UpdateProductSourceList(const std::string& product_code, const std::string& msi_folder,
                               const std::string& data_folder,
                               const std::string& media_path) override {
    Call("UpdateProductSourceList " + msi_folder + " " + data_folder + " " + media_path);
  }
  bool IsMsiPropertyName(const std::string& name) override {
    // These two names count as installer properties, so as variables they stay out of the exchange
    // file, while SILENT and MYVAR go in.
    return name == "ALLUSERS" || name == "TARGETDIR";
  }
  void UpdateShortcutsAndProgIds(const std::string& package_path) override {
    Call("UpdateShortcutsAndProgIds " + package_path);
  }

  std::vector<std::string> calls;
  std::string fail_at;

 private:
  void Call(const std::string& call) {
    // The call is recorded before it can raise, so a failing edit still shows in the list. fail_at
    // is compared as a prefix: the method name alone is enough, whatever path follows it.
    calls.push_back(call);
    if (!fail_at.empty() && call.rfind(fail_at, 0) == 0) throw std::runtime_error("edit failed");
  }
};

class InstallerDriverTest : public testing::Test {
 protected:
  InstallerDriverTest() {
    SetReservedVariables(ctx);
    ctx.SilentMode = true;
    ctx.TempFolder = "C:\\Temp\\";
    ctx.Script.PackageCode = "{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}";
    fake.file_system.files[kPackage] = "package";
    fake.file_system.folders.insert("C:\\Temp");
    fake.file_system.folders.insert("C:\\Temp\\qex1");
    // The data folder below it is left out, so that the install test can see it being made.
    fake.file_system.folders.insert("C:\\Media");
    // Takes the place of the real wait of about three seconds and notes the progress text shown at
    // each wait. It runs inside the worker's job; the tests read busy_texts after Apply has
    // returned.
    driver.busy_pause = [this] {
      busy_texts.push_back(ReadLocked(ctx.VariableStore, "Quib_thProgressText"));
    };
    params.PackagePath = kPackage;
    params.ProductCode = kProduct;
    params.DataFolder = "C:\\Media\\data\\";
    params.PatchSourceFolder = "C:\\Media\\data\\";
    params.TargetFolder = "C:\\Program Files\\Acme";
    // ALLUSERS in this text does not reach the command line, which the tests expect with
    // ALLUSERS="". A test that wants 1 there sets the variable in the store.
    params.VariablesText = "SILENT,TRUE,TITLE,Acme,ALLUSERS,TRUE";
    params.PropertiesText = "AInstallFiles1,TRUE";
    params.Install = true;
  }

  int Apply() { return driver.ApplyInstallerChanges(params, error); }

  // The command line of the first transaction.
  std::string CommandLine() {
    for (const std::string& call : fake.installer.calls) {
      // "InstallProduct " has 15 characters; the package path and one blank follow. The cut fits
      // kPackage only, so a test with another package path reads the recorded call itself.
      if (call.rfind("InstallProduct ", 0) == 0)
        return call.substr(15 + std::string(kPackage).size() + 1);
    }
    // Tells a transaction that did not run from one with an empty command line.
    return "<none>";
  }

  // The order of these members matters: the context takes its seams from the fake, and the workers
  // and the driver keep references to members declared before them.
  platform::FakePlatform fake;
  RunContext ctx{fake.Seams()};
  WorkerRuntime workers{ctx};
  FakeEdits edits;
  InstallerDriver driver{ctx, workers, edits};
  InstallerRunParams params;
  std::string error;
  std::vector<std::string> busy_texts;
};

TEST(InstallerCommandLineTest, TokensByKindOfRun) {
  struct Case {
    const char* name;
    CommandLineInputs in;
  };
  // Unchanged, the base describes a removal, since both IsPatch and InstallMode are false. The
  // cases "remove" and "quoted" build on that.
  CommandLineInputs base;
  base.TargetFolder = "C:\\Program Files\\Acme";
  base.DataFolder = "C:\\MEDIA~1\\DATA\\";
  base.PatchSourceFolder = "C:\\Old\\";
  base.SourceList = "C:\\TEMP\\QEX1\\;C:\\MEDIA~1\\DATA\\";
  base.MediaPath = "\\MEDIA~1\\";
  auto with = [&](auto change) {
    // Works on a copy, so one case's change does not leak into the next.
    CommandLineInputs in = base;
    change(in);
    return in;
  };
  // The shared ending of the cases that are no patch and have unquoted folders.
  const std::string tail =
      "SRCDIR=C:\\MEDIA~1\\DATA\\ SOURCELIST=C:\\TEMP\\QEX1\\;C:\\MEDIA~1\\DATA\\ "
      "MEDIAPACKAGEPATH=\\MEDIA~1\\ REBOOT=R ";
  const std::string arp =
      "ARPSYSTEMCOMPONENT=1 ARPNOREMOVE=1 ARPNOMODIFY=1 ARPNOREPAIR=1 "
      "ARPINSTALLLOCATION=\"C:\\Program Files\\Acme\" ";
  // In "quoted" the source list already comes with its quotes, while the flag adds them to SRCDIR
  // and MEDIAPACKAGEPATH. In "secrets" the second value is empty and still has to appear as a pair
  // of quotes.
  const Case cases[] = {
      {"install", with([](auto& in) { in.InstallMode = true; })},
      {"advertise", with([](auto& in) { in.InstallMode = in.AdvertiseMode = true; })},
      {"reinstall", with([](auto& in) { in.InstallMode = in.Installed = true; })},
      {"advertised before",
       with([](auto& in) { in.InstallMode = in.Installed = in.AdvertiseMarker = true; })},
      {"remove", with([](auto& in) { in.AllUsers = true; })},
      {"switches", with([](auto& in) {
         in.InstallMode = in.DisableRollback = in.DisableRestartManager = true;
       })},
      {"quoted", with([](auto& in) {
         in.QuoteDataFolder = true;
         in.SourceList = "\"C:\\Temp\\qex 1\\;C:\\MEDIA~1\\DATA\\\"";
       })},
      {"patch", with([](auto& in) { in.IsPatch = true; })},
      {"secrets", with([](auto& in) {
         in.InstallMode = true;
         in.SecretProperties = {{"PHD0_7", "Pa55 \"q\""}, {"PHD1_7", ""}};
       })},
  };
  // Matched to the cases by position: a case added above needs its text at the same index here.
  // The whole string is compared, so the order of the tokens, the repeated ones of a removal and
  // the closing blank all count.
  const std::string expected[] = {
      "ADDLOCAL=ALL ALLUSERS=\"\" " + arp + tail,
      "ADVERTISE=ALL ALLUSERS=\"\" " + arp + tail,
      "REINSTALL=ALL REINSTALLMODE=vomus ALLUSERS=\"\" " + arp + tail,
      "ADDLOCAL=ALL ADVERTISE=\"\" ALLUSERS=\"\" " + arp + tail,
      "REMOVE=ALL ALLUSERS=1 ALLUSERS=1 REMOVE=ALL " + tail,
      "ADDLOCAL=ALL ALLUSERS=\"\" DISABLEROLLBACK=1 MSIRESTARTMANAGERCONTROL=Disable " + arp + tail,
      "REMOVE=ALL ALLUSERS=\"\" ALLUSERS=\"\" REMOVE=ALL SRCDIR=\"C:\\MEDIA~1\\DATA\\\" "
      "SOURCELIST=\"C:\\Temp\\qex 1\\;C:\\MEDIA~1\\DATA\\\" MEDIAPACKAGEPATH=\"\\MEDIA~1\\\" "
      "REBOOT=R ",
      "ADDLOCAL=ALL ALLUSERS=\"\" SRCDIR=C:\\Old\\ SRCDIREX=C:\\Old\\ ",
      "ADDLOCAL=ALL ALLUSERS=\"\" " + arp + tail + "PHD0_7=\"Pa55 \"\"q\"\"\" PHD1_7=\"\" ",
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(InstallerCommandLine(cases[i].in), expected[i]) << cases[i].name;
  }
}

TEST_F(InstallerDriverTest, InstallRunsThePreparedPackage) {
  fake.file_system.short_paths["C:\\Media\\data\\"] = "C:\\MEDIA~1\\DATA\\";
  EXPECT_EQ(Apply(), 1);
  EXPECT_EQ(error, "");
  // The full list is compared, so this also fixes the order of the edits and shows that an
  // installation does not call UpdateProductSourceList.
  EXPECT_EQ(edits.calls,
            (std::vector<std::string>{std::string("CleanTempPackages ") + kProduct,
                                      std::string("WriteMsiProperties ") + kPackage,
                                      std::string("SetComponentBitness ") + kPackage + " Win32",
                                      std::string("SetMsiWordCount ") + kPackage}));
  EXPECT_EQ(CommandLine(),
            "ADDLOCAL=ALL ALLUSERS=\"\" ARPSYSTEMCOMPONENT=1 ARPNOREMOVE=1 ARPNOMODIFY=1 "
            "ARPNOREPAIR=1 ARPINSTALLLOCATION=\"C:\\Program Files\\Acme\" "
            "SRCDIR=C:\\MEDIA~1\\DATA\\ SOURCELIST=C:\\Temp\\qex1\\;C:\\MEDIA~1\\DATA\\ "
            "MEDIAPACKAGEPATH=\\MEDIA~1\\ REBOOT=R ");
  // The data folder was made; the handler is taken away after the run; nothing waits.
  EXPECT_TRUE(fake.file_system.folders.contains("C:\\Media\\data"));
  EXPECT_EQ(fake.installer.calls.back(), "SetExternalUi none");
  EXPECT_EQ(ReadLocked(ctx.VariableStore, "Quib_thFinished"), "TRUE");
  EXPECT_FALSE(fake.file_system.files.contains(kExchange));
}

TEST_F(InstallerDriverTest, ResultCodes) {
  struct Case {
    std::vector<uint32_t> codes;
    bool cancel_during;
    std::vector<std::pair<uint32_t, std::string>> messages;
    int result;
    const char* error;
  };
  // 3010 and 1641 are successes that involve a restart and give 2. 1603 fails with -1 and the
  // system's text. 1602 gives 0 because the cancel flag is set while the transaction runs.
  const Case cases[] = {
      {{0}, false, {}, 1, ""},
      {{3010}, false, {}, 2, ""},
      {{1641}, false, {}, 2, ""},
      {{1603}, false, {}, -1, "System error 1603"},
      {{1602}, true, {}, 0, "System error 1602"},
      // Busy three times, then free.
      {{1618, 1618, 1618, 0}, false, {}, 1, ""},
  };
  for (const Case& c : cases) {
    fake.installer.calls.clear();
    // The fake uses up one result per try, so the last row needs four: three busy answers and the
    // final success.
    fake.installer.results.assign(c.codes.begin(), c.codes.end());
    fake.installer.during = [&] {
      // The flag does not spill into the next row, because ApplyInstallerChanges sets it back to
      // FALSE at its start.
      if (c.cancel_during) WriteLocked(ctx.VariableStore, "Quib_thCancelled", "TRUE");
    };
    EXPECT_EQ(Apply(), c.result) << c.codes[0];
    EXPECT_EQ(error, c.error) << c.codes[0];
  }
  // Collected over all rows, but only the last one waits. The text gains one dot with each wait.
  EXPECT_EQ(busy_texts, (std::vector<std::string>{"Windows Installer.", "Windows Installer..",
                                                  "Windows Installer..."}));
}

TEST_F(InstallerDriverTest, FailureWithoutCodeTextFallsBackToTheInstallersLastMessage) {
  struct Case {
    const char* last_message;
    const char* error;
  };
  // The closing full stop of "Disk full." is dropped, while the text with a further stop inside
  // keeps its own. With no message at all the general failure text is used.
  const Case cases[] = {
      {"Disk full.", "Disk full"},
      {"Error 1311. Source file not found.", "Error 1311. Source file not found."},
      {"", "General setup failure"},
  };
  // Without this the error would be the system's own text, "System error 1603", and the
  // installer's message would not be used.
  fake.system_info.codes_without_message = {1603};
  for (const Case& c : cases) {
    fake.installer.results = {1603};
    fake.installer.messages.clear();
    // The last row sends no message rather than an empty one. It relies on the driver forgetting
    // the message of the run before, as the same driver serves all rows.
    if (*c.last_message) fake.installer.messages = {{0x01000000, c.last_message}};
    EXPECT_EQ(Apply(), -1);
    EXPECT_EQ(error, c.error);
  }
}

TEST_F(InstallerDriverTest, BusyInstallerWhileTheUserCancelsFails) {
  // The first busy answer leads to a pause, and the pause sets the cancel flag. No second try
  // follows, so three of the four results are left.
  fake.installer.results = {1618, 1618, 1618, 1618};
  driver.busy_pause = [this] { WriteLocked(ctx.VariableStore, "Quib_thCancelled", "TRUE"); };
  EXPECT_EQ(Apply(), 0);
  EXPECT_EQ(fake.installer.results.size(), 3u);
}

TEST_F(InstallerDriverTest, CancelBeforeTheTransactionSkipsIt) {
  edits.fail_at = "";
  fake.installer.states[kProduct] = 2;
  // The cancel comes while the package is edited.
  struct CancellingEdits : FakeEdits {
    RunContext* ctx = nullptr;
    // The cancel has to come from inside the run, because a flag set beforehand is reset to FALSE
    // at the start. In an installation this is the last edit, so the flag is set just before the
    // transaction would begin.
    void SetMsiWordCount(const std::string&) override {
      WriteLocked(ctx->VariableStore, "Quib_thCancelled", "TRUE");
    }
  } cancelling;
  cancelling.ctx = &ctx;
  // The driver keeps the reference to the edits it was built with, so other edits need a driver of
  // their own.
  InstallerDriver cancelled_driver{ctx, workers, cancelling};
  EXPECT_EQ(cancelled_driver.ApplyInstallerChanges(params, error), 1);
  EXPECT_EQ(CommandLine(), "<none>");
  EXPECT_FALSE(fake.file_system.files.contains(kExchange));
}

TEST_F(InstallerDriverTest, AnExceptionOfTheWorkerEndsTheWaitAsAFailure) {
  std::string exchange_during;
  // Raises on the worker after the earlier edits have gone through. The driver then takes the
  // exception's text as the error and gives -1.
  edits.fail_at = "SetMsiWordCount";
  const int result = Apply();
  EXPECT_EQ(result, -1);
  EXPECT_EQ(error, "edit failed");
  // The worker did not reach its last step, so it is the driver that sets this flag; otherwise
  // whoever waits for it would go on waiting.
  EXPECT_EQ(ReadLocked(ctx.VariableStore, "Quib_thFinished"), "TRUE");
  EXPECT_FALSE(ctx.WorkerActive);
  // The exchange file is gone also after the failure.
  EXPECT_FALSE(fake.file_system.files.contains(kExchange));
}

TEST_F(InstallerDriverTest, ExchangeFileIsWrittenNewAndDeletedAfterTheRun) {
  // The second value holds a variable and a doubled backslash. Written out, $TARGETDIR$\\bin
  // becomes C:\Acme\bin, with a single backslash.
  params.PropertiesText = "AInstallFiles1,TRUE,PInstallFiles1_1,$TARGETDIR$\\\\bin,DB_PWD,s3cret";
  params.VariablesText = "TARGETDIR,C:\\Acme,MYVAR,x,SILENT,TRUE";
  // Expansion reads the variable store, not VariablesText, so the folder has to be set here as
  // well.
  SetVariable(ctx, "TARGETDIR", "C:\\Acme", "Test");
  // A file an earlier run left behind is replaced, never written through.
  fake.file_system.files[kExchange] = "stale";
  std::string during;
  // Copies the file while the transaction runs, since it is deleted by the time Apply returns.
  fake.installer.during = [&] { during = fake.file_system.files[kExchange]; };
  // A failing transaction shows that the deletion does not depend on success.
  fake.installer.results = {1603};
  EXPECT_EQ(Apply(), -1);
  // TARGETDIR is missing among the variables because the edits name it an installer property. The
  // properties come first, then the variables, each group in the order of its list.
  EXPECT_EQ(during,
            "SourceDir\r\nC:\\Media\\data\\\r\n$ex\r\n"
            "MEDIAPACKAGEPATH\r\n\\Media\\\r\n$ex\r\n"
            "AInstallFiles1\r\nTRUE\r\n$ex\r\n"
            "PInstallFiles1_1\r\nC:\\Acme\\bin\r\n$ex\r\n"
            "DB_PWD\r\ns3cret\r\n$ex\r\n"
            "MYVAR\r\nx\r\n$ex\r\n"
            "SILENT\r\nTRUE\r\n$ex\r\n");
  EXPECT_FALSE(fake.file_system.files.contains(kExchange));

  // A file that cannot be made new fails the run before the installer starts.
  fake.file_system.failing_paths.insert(kExchange);
  // Forgets the first run's transaction; otherwise CommandLine would find that one and hide that
  // the second run started none.
  fake.installer.calls.clear();
  EXPECT_EQ(Apply(), -1);
  EXPECT_EQ(error, std::string("The property exchange file ") + kExchange + " cannot be created");
  EXPECT_EQ(CommandLine(), "<none>");
}

TEST_F(InstallerDriverTest, RemovalReplacesMissingDrivePathsByTheDataFolder) {
  struct Case {
    bool install;
    bool patch;
    const char* value;
    const char* written;
  };
  fake.file_system.folders.insert("C:\\Existing");
  // Only a removal that is no patch replaces a value, and only one with a drive or share that
  // names nothing existing. The last row is a patch with Removal set, and its value stays.
  const Case cases[] = {
      {false, false, "C:\\Gone\\", "C:\\Media\\data\\"},
      {false, false, "\\\\server\\share\\gone", "C:\\Media\\data\\"},
      {false, false, "C:\\Existing", "C:\\Existing"},
      {false, false, "relative\\gone", "relative\\gone"},
      {true, false, "C:\\Gone\\", "C:\\Gone\\"},
      {false, true, "C:\\Gone\\", "C:\\Gone\\"},
  };
  for (const Case& c : cases) {
    ExchangeFileInputs in;
    in.Removal = !c.install;
    in.IsPatch = c.patch;
    in.DataFolder = "C:\\Media\\data\\";
    in.PatchSourceFolder = "C:\\Old\\";
    // The quotes make the path one field of the comma text.
    in.PropertiesText = std::string("P,\"") + c.value + "\"";
    const std::string text = PropertyExchangeText(ctx, edits, in);
    EXPECT_NE(text.find(std::string("P\r\n") + c.written + "\r\n$ex\r\n"), std::string::npos)
        << c.value << " " << text;
  }
}

TEST_F(InstallerDriverTest, DebugLogGetsTheHeaderWithPasswordsMaskedThenTheInstallersLog) {
  // In a UTF-16 log a zero byte would follow each character, so the search for "secret" would find
  // nothing even if the password were there.
  fake.system_info.windows_nt = false;  // ANSI log lines
  ctx.Log.SetPath("C:\\logs\\setup.log");
  params.VariablesText = "SILENT,TRUE,SA_PASSWORD,secret";
  EXPECT_EQ(Apply(), 1);
  const std::string log = fake.file_system.files["C:\\logs\\setup.log"];
  // The variable's name stays readable in the header; only its value is masked.
  EXPECT_NE(log.find("SA_PASSWORD"), std::string::npos);
  EXPECT_EQ(log.find("secret"), std::string::npos);
  // The installer is told to log to the path that the header was written to.
  EXPECT_NE(std::find(fake.installer.calls.begin(), fake.installer.calls.end(),
                      "EnableLog 16351 C:\\logs\\setup.log 3"),
            fake.installer.calls.end());
}

TEST_F(InstallerDriverTest, QueuedSecretsGoToTheTransactionAndItsHeaderMasksThem) {
  fake.system_info.windows_nt = false;  // ANSI log lines
  ctx.Log.SetPath("C:\\logs\\setup.log");
  QueueInstallerProperty(ctx.Installer, "AHD0", "TRUE");
  QueueInstallerProperty(ctx.Installer, "PHD0_7", "Svc-Pa55", PropertySecrecy::kSecret);
  params.PropertiesText = "AHD0,TRUE,PHD0_7,Svc-Pa55";
  params.SecretPropertyNames = ctx.Installer.SecretPropertyNames;
  // SVC_ACCOUNT does not sound like a password but holds the secret's value, so the masking has to
  // work by value and not only by name.
  params.VariablesText = "SILENT,TRUE,SVC_ACCOUNT,Svc-Pa55";
  EXPECT_EQ(Apply(), 1);
  // Compares everything from REBOOT to the end, which also shows that AHD0, queued without
  // secrecy, is not added to the command line.
  EXPECT_EQ(CommandLine().substr(CommandLine().find("REBOOT=R ")), "REBOOT=R PHD0_7=\"Svc-Pa55\" ");
  EXPECT_EQ(fake.file_system.files["C:\\logs\\setup.log"].find("Pa55"), std::string::npos);

  // A removal on Windows 9x sets them on its package session.
  params.Install = false;
  fake.installer.calls.clear();
  EXPECT_EQ(Apply(), 1);
  // The session gets the bare value, without the quotes that the command line needs, and gets it
  // once.
  EXPECT_EQ(std::count(fake.installer.calls.begin(), fake.installer.calls.end(),
                       "SetProperty PHD0_7=Svc-Pa55"),
            1);
}

TEST_F(InstallerDriverTest, ReinstallAndAdvertiseChoices) {
  struct Case {
    bool install;
    bool advertise;
    bool installed;
    bool marker;
    const char* mode;
  };
  // The marker turns a reinstallation into ADDLOCAL with an empty ADVERTISE, but only for an
  // installation: in the last row an advertisement of an installed product reinstalls despite the
  // marker.
  const Case cases[] = {
      {true, false, true, false, "REINSTALL=ALL REINSTALLMODE=vomus "},
      {true, false, true, true, "ADDLOCAL=ALL ADVERTISE=\"\" "},
      {false, true, false, false, "ADVERTISE=ALL "},
      {false, true, true, true, "REINSTALL=ALL REINSTALLMODE=vomus "},
  };
  // Puts the cache where the test can place the marker: the cache folder, then the package code,
  // then __ad.
  SetVariable(ctx, "OVERRIDECACHE", "C:\\Cache\\", "Test");
  for (const Case& c : cases) {
    params.Install = c.install;
    params.Advertise = c.advertise;
    fake.installer.states[kProduct] = c.installed ? 5 : -1;
    const std::string marker = std::string("C:\\Cache\\") + ctx.Script.PackageCode + "\\__ad";
    if (c.marker) {
      fake.file_system.folders.insert(marker);
    } else {
      // The fake's folders last from row to row, so a marker of an earlier row has to go.
      fake.file_system.folders.erase(marker);
    }
    fake.installer.calls.clear();
    EXPECT_EQ(Apply(), 1);
    // Checks only the start of the text, which works because the mode tokens come first.
    EXPECT_EQ(CommandLine().rfind(c.mode, 0), 0u) << CommandLine();
  }
}

TEST_F(InstallerDriverTest, RemovalRegistersTheSourcesAndQuotesFoldersWithBlanks) {
  fake.file_system.files["C:\\Temp\\qex 1\\setup.msi"] = "package";
  fake.file_system.folders.insert("C:\\Temp\\qex 1");
  fake.file_system.folders.insert("C:\\Media\\data");
  params.PackagePath = "C:\\Temp\\qex 1\\setup.msi";
  params.Install = false;
  EXPECT_EQ(Apply(), 1);
  // A removal ends its edits by registering the sources. The media path is the data folder's
  // parent without the drive.
  EXPECT_EQ(edits.calls.back(),
            "UpdateProductSourceList C:\\Temp\\qex 1\\ C:\\Media\\data\\ \\Media\\");
  // The last call takes the handler away, so the transaction is the one before it. CommandLine
  // does not fit here, because it cuts by the length of kPackage.
  const std::string& call = fake.installer.calls[fake.installer.calls.size() - 2];
  // The package folder holds a blank, so the whole list is in quotes. The data folder holds none,
  // so the media path stays bare.
  EXPECT_NE(call.find("SOURCELIST=\"C:\\Temp\\qex 1\\;C:\\Media\\data\\\" "), std::string::npos)
      << call;
  EXPECT_NE(call.find("MEDIAPACKAGEPATH=\\Media\\ "), std::string::npos) << call;
}

TEST_F(InstallerDriverTest, RemovalOnWindows9xRunsThePackageSession) {
  fake.system_info.windows_nt = false;
  SetVariable(ctx, "ALLUSERS", "TRUE", "Test");
  params.Install = false;
  // With this mode reported by the session the result is 2, the same as for code 3010.
  fake.installer.session_modes = {6};
  EXPECT_EQ(Apply(), 2);
  // The settings go in one by one and have to be there before the INSTALL action starts. ALLUSERS
  // is 1 because the variable was set above.
  const std::vector<std::string> expected = {
      std::string("OpenPackage ") + kPackage,
      "SetProperty ALLUSERS=1",
      "SetProperty REMOVE=ALL",
      "SetProperty SRCDIR=C:\\Media\\data\\",
      "SetProperty SOURCELIST=C:\\Temp\\qex1\\;C:\\Media\\data\\",
      "SetProperty MEDIAPACKAGEPATH=\\Media\\",
      "SetProperty REBOOT=R",
      "DoAction INSTALL",
      "CloseSession"};
  std::vector<std::string> session;
  for (const std::string& call : fake.installer.calls) {
    // Leaves out the fake's other calls, so only the session's own steps and their order are
    // compared.
    if (call.rfind("OpenPackage", 0) == 0 || call.rfind("SetProperty", 0) == 0 ||
        call.rfind("DoAction", 0) == 0 || call == "CloseSession") {
      session.push_back(call);
    }
  }
  EXPECT_EQ(session, expected);
}

TEST_F(InstallerDriverTest, PatchRegistersItsSourceTwiceAndAppliesOnce) {
  params.IsPatch = true;
  params.Install = false;
  params.PackagePath = "C:\\Temp\\qex1\\setup.msp";
  params.PatchSourceFolder = "C:\\Old\\";
  fake.file_system.folders.insert("C:\\Old");
  // A patch is not tried again when the installer is busy: the one answer gives -1, and no wait is
  // recorded.
  fake.installer.results = {1618};
  EXPECT_EQ(Apply(), -1);
  EXPECT_TRUE(busy_texts.empty());
  std::vector<std::string> transaction;
  for (const std::string& call : fake.installer.calls) {
    if (call.rfind("AddSource", 0) == 0 || call.rfind("ApplyPatch", 0) == 0) {
      transaction.push_back(call);
    }
  }
  // Stops the test here on a wrong count, since the lines below read fixed positions.
  ASSERT_EQ(transaction.size(), 3u);
  // The source is registered once without a user and once for a named user, both before the patch
  // is applied.
  EXPECT_EQ(transaction[0], std::string("AddSource ") + kProduct + " [] C:\\Old\\");
  EXPECT_EQ(transaction[1], std::string("AddSource ") + kProduct + " [OFFICE\\Ann] C:\\Old\\");
  EXPECT_EQ(transaction[2],
            "ApplyPatch C:\\Temp\\qex1\\setup.msp ADDLOCAL=ALL ALLUSERS=\"\" "
            "SRCDIR=C:\\Old\\ SRCDIREX=C:\\Old\\ ");
  // No data folder is made for a patch, and no properties are written into it.
  EXPECT_EQ(std::count(edits.calls.begin(), edits.calls.end(),
                       std::string("WriteMsiProperties ") + "C:\\Temp\\qex1\\setup.msp"),
            0);
}

// Pin step A takes the previous run's pins away before the transaction; B makes this run's
// after a transaction that installed; C makes the previous run's again after a failed removal.
TEST_F(InstallerDriverTest, PinStepsSurroundTheTransaction) {
  const std::string old_link = "C:\\Links\\Old.lnk";
  const std::string new_link = "C:\\Links\\New.lnk";
  fake.file_system.folders.insert("C:\\Links");
  for (const std::string& link : {old_link, new_link}) {
    // Both links exist and offer both verbs, so the expected lists depend only on which steps run.
    fake.file_system.files[link] = "link";
    fake.shell_pins.verbs[link] = {"Pin to taskbar", "Unpin from taskbar"};
  }
  const std::string resources = "C:\\WINDOWS\\system32\\en-US\\shell32.dll.mui";
  fake.file_system.folders.insert("C:\\WINDOWS\\system32");
  fake.file_system.folders.insert("C:\\WINDOWS\\system32\\en-US");
  fake.file_system.files[resources] = "resources";
  // These texts equal the links' verbs above and have to be changed together with them.
  fake.shell_pins.strings[{resources, 5386}] = "Pin to taskbar";
  fake.shell_pins.strings[{resources, 5387}] = "Unpin from taskbar";
  ctx.Native.InstalledPinList = {old_link + "|7|"};
  ctx.Shortcuts.Pins = {new_link + "|7|"};
  const std::string unpin_old = old_link + ": Unpin from taskbar";
  const std::string pin_old = old_link + ": Pin to taskbar";
  const std::string pin_new = new_link + ": Pin to taskbar";
  // Each row begins by unpinning the old link, so the pin lists have to survive the runs before
  // it. A failed removal pins the old link again on Windows NT, but the new one on Windows 9x; a
  // failed installation pins nothing. A patch behaves like an installation here.
  const struct {
    const char* name;
    bool install, patch, windows_nt;
    uint32_t code;
    std::vector<std::string> invoked;
  } cases[] = {
      {"install", true, false, true, 0, {unpin_old, pin_new}},
      {"install needing a restart", true, false, true, 3010, {unpin_old, pin_new}},
      {"failed install", true, false, true, 1603, {unpin_old}},
      {"removal", false, false, true, 0, {unpin_old}},
      {"failed removal", false, false, true, 1603, {unpin_old, pin_old}},
      {"failed removal on Windows 9x", false, false, false, 1603, {unpin_old, pin_new}},
      {"patch", false, true, true, 0, {unpin_old, pin_new}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    params.Install = c.install;
    params.IsPatch = c.patch;
    fake.system_info.windows_nt = c.windows_nt;
    fake.installer.results = {c.code};
    // Cleared for each row, so the comparison sees this run's verbs alone, in the order they were
    // invoked.
    fake.shell_pins.invoked.clear();
    Apply();
    EXPECT_EQ(fake.shell_pins.invoked, c.invoked);
  }
}

}  // namespace
}  // namespace qex
