#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "setup/debug_log/debug_log.h"
#include "setup/dialogs/host/testing/fake_dialog_display.h"
#include "setup/dialogs/runtime/dialog_runtime.h"
#include "setup/media/testing/media_fakes.h"
#include "setup/qexstub/product_hosts.h"
#include "setup/qexstub/testing/no_startup_ui.h"
#include "setup/run/executor.h"
#include "setup/run/testing/setup_run_fixture.h"
#include "setup/script/script_reader.h"
#include "setup/system/hex_text.h"
#include "setup/variables/variables.h"
#include "tools/packer/setup_source.h"

namespace qex {
namespace {

// Every statement that takes a password, run silently through the product's hosts on a fake
// machine with the password given on the command line: afterwards no file, package, registry
// value or debug-log line holds it, in ANSI, UTF-16 or hexadecimal.
constexpr char kPassword[] = "Qx-Secret-7734";
constexpr char kMsi[] = "C:\\TEMP\\qex1\\setup.msi";
constexpr char kLog[] = "C:\\Logs\\run.log";

// The forms in which a leaked password could be found.
std::vector<std::string> Forms() {
  std::string wide;
  for (char c : std::string(kPassword)) wide += {c, '\0'};
  return {kPassword, wide, BytesToHex(kPassword)};
}

// The stored form of a web media block's value: hexadecimal pairs, low digit first, each
// character combined with the low byte of its position.
std::string Scramble(const std::string& plain) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string pairs;
  for (unsigned char c : plain) {
    pairs.push_back(kDigits[c & 0x0F]);
    pairs.push_back(kDigits[c >> 4]);
  }
  for (size_t i = 0; i < pairs.size(); ++i) pairs[i] = static_cast<char>(pairs[i] ^ (i & 0xFF));
  return pairs;
}

// A statement line by line: its name, then "  |<parameter>" for each parameter.
std::string Statement(const std::string& name, const std::vector<std::string>& params,
                      const std::string& items = "") {
  std::string text = name + "\n" + items;
  for (const std::string& param : params) text += "  |" + param + "\n";
  return text;
}

std::string SetVariable(const std::string& name, const std::string& value) {
  return Statement("Set Variable", {name, value});
}

// "Install Service" of the header SVC with the account's password from the variable PASS.
const std::string kInstallService =
    Statement("Install Service",
              {"", "$TARGETDIR$", "", "DemoSvc", "Demo Service", "Runs the demo", "0", "FALSE", "",
               "", "2", "1", ".\\svcuser", "$PASS$", ""},
              "  header = SVC\n");
const std::string kApplyChanges = Statement("Apply Changes", {"", "RESULT", "TRUE", "FALSE"});

// The machine a setup C:\Setup\setup.exe runs on, started silently with a debug log and the
// password on its command line (PASS, and in a download address: URL).
class SecretRun {
 public:
  SecretRun() {
    Start(run.ctx);
    auto& files = run.fake.file_system.files;
    files[kMsi] = "package";
    files["C:\\Setup\\setup.msi"] = "package";
    files["C:\\Setup\\setup.res"] = "resources";
    run.fake.file_system.CreateFolderTree("C:\\Setup\\data");
    files["C:\\Setup\\data\\svc.exe"] = "MZ service";
    run.fake.installer_databases.packages[kMsi].tables["Property"] = {
        {"Property", "Value"}, 1, {{std::string("ProductCode"), std::string(kProductCode)}}};
    run.fake.url_monikers.resources["http://media.test/tools.7zip"] = {"7z archive bytes"};
  }

  // The command line of the setup's runs.
  static void Start(RunContext& ctx) {
    ctx.SilentMode = true;
    ctx.Log.SetPath(kLog);
    ctx.DebugLogName = kLog;
    ctx.CommandLineProperties = {"PASS", kPassword, "URL",
                                 std::string("http://ann:") + kPassword + "@media.test/tools.7zip"};
  }

  // Runs the statements of a setup source with the whole product around them.
  void Run(const std::string& statements) { Run(run.ctx, statements); }
  void Run(RunContext& ctx, const std::string& statements) {
    const std::string source = std::string("[product]\ncode = ") + kProductCode +
                               "\ntitle = Demo\npackage code = " + kPackageCode +
                               "\ncache mode = 2\nlanguage = English\n\n[web media]\n|tools\n|" +
                               Scramble(kPassword) + "\n\n[native]\n|SVC\n|NEWHEADER\n|svc.exe\n|" +
                               "\n|WEB\n|NEWHEADER\n|tools\\app.txt\n|\n\n[statements]\n" +
                               statements;
    ctx.Script = ReadCompiledScript(packer::PackSetupSource(source, "C:\\src\\secrets.qsp"));
    NoUi ui;
    FakeDialogDisplay display;
    DialogRuntime dialogs(ctx, display);
    testing::FakeRetryForms forms;
    const StatementCatalogue catalogue = BuiltInStatements();
    ProductScriptHost host(ctx, ui, dialogs, catalogue, &forms);
    RunScript(ctx, host, catalogue, kMsi);
  }

  // Where the password is found in what the machine keeps: each file, each package's cells, the
  // registry.
  std::vector<std::string> Leaks() {
    std::vector<std::pair<std::string, std::string>> kept(run.fake.file_system.files.begin(),
                                                          run.fake.file_system.files.end());
    for (const auto& [path, package] : run.fake.installer_databases.packages) {
      for (const auto& [name, table] : package.tables) {
        for (const auto& row : table.rows) {
          for (const platform::FakeCell& cell : row) {
            if (auto text = std::get_if<std::string>(&cell)) {
              kept.emplace_back(path + " table " + name, *text);
            }
          }
        }
      }
    }
    for (const std::string& line : run.fake.registry.Dump()) kept.emplace_back("registry", line);
    std::vector<std::string> leaks;
    for (const auto& [where, bytes] : kept) {
      for (const std::string& form : Forms()) {
        if (bytes.find(form) != std::string::npos) leaks.push_back(where);
      }
    }
    return leaks;
  }

  std::string Log() {
    std::string text = run.fake.file_system.files[kLog];
    std::erase(text, '\0');
    return text;
  }

  bool InstallerGotThePassword() {
    const std::string setting = std::string("PSVC_7=\"") + kPassword + "\"";
    return std::any_of(
        run.fake.installer.calls.begin(), run.fake.installer.calls.end(),
        [&](const std::string& call) { return call.find(setting) != std::string::npos; });
  }

  SetupRunFixture run;
};

TEST(PasswordsLeftBehindTest, NoStatementLeavesThePasswordInAFileOrTheLog) {
  const struct {
    const char* label;
    std::string statements;
  } cases[] = {
      {"Install Service through Windows Installer, persisted copies",
       SetVariable("ALLUSERS", "TRUE") + SetVariable("SERVICE_LOGON$QUIB$QUIB$TRUE", "$PASS$") +
           SetVariable("DB_PASSWORD$QUIB$QUIB$TRUE", "$PASS$") + kInstallService + kApplyChanges},
      {"Install Service by the native engine",
       SetVariable("NATIVE_ENGINE", "TRUE") + SetVariable("ALLUSERS", "TRUE") +
           SetVariable("TARGETDIR", "C:\\Program Files\\Demo\\") + kInstallService + kApplyChanges},
      {"Run Program As", Statement("Run Program As", {"C:\\Windows\\notepad.exe", "", "", "1",
                                                      "svcuser", "$PASS$", ".", "RC", "TRUE", ""})},
      {"Extract 7Zip Archive",
       Statement("Extract 7Zip Archive",
                 {"C:\\Setup\\data\\a.7z", "C:\\Out", "RC", "$PASS$", "TRUE", "TRUE"})},
      {"Schedule Task",
       Statement("Schedule Task", {"Demo", "", "TRUE", "FALSE", "FALSE", "", "", "FALSE",
                                   "FALSE|FALSE", "C:\\demo.exe", "", "", "svcuser", "$PASS$"})},
      {"Create User", Statement("Create User", {"svcuser", "Service", "", "$PASS$", "FALSE", "TRUE",
                                                "FALSE", "", ""})},
      {"web media credentials",
       SetVariable("NATIVE_ENGINE", "TRUE") + Statement("Web Media Block", {"tools", "$URL$", ""}) +
           Statement("Install Files",
                     {"", "", "C:\\Program Files\\Demo", "FALSE", "FALSE", "FALSE", "TRUE", "",
                      "FALSE", "FALSE", "TRUE", "FALSE"},
                     "  media = tools\\\n  header = WEB\n")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    SecretRun setup;
    setup.Run(c.statements);
    EXPECT_EQ(setup.Leaks(), std::vector<std::string>{}) << setup.Log();
  }
}

// The Windows Installer path: the transaction sets the password; the engine cache keeps it only
// protected, and a maintenance run reads it back for the installer's property exchange.
TEST(PasswordsLeftBehindTest, AMaintenanceRunGetsTheSavedPasswordBack) {
  SecretRun setup;
  setup.Run(SetVariable("ALLUSERS", "TRUE") + kInstallService + kApplyChanges);
  ASSERT_EQ(GetVariable(setup.run.ctx.VariableStore, "RESULT"), "COMPLETE") << setup.Log();
  EXPECT_TRUE(setup.InstallerGotThePassword());
  const std::string cache = std::string("C:\\ProgramData\\") + kPackageCode + "\\";
  EXPECT_NE(setup.run.fake.file_system.files[cache + "setup.par"].find("PSVC_7\r\n$PROTECTED$"),
            std::string::npos);
  EXPECT_NE(setup.Log().find("Applying Changes"), std::string::npos);

  // The product is installed: the next run is a maintenance run that only applies the changes;
  // the installer's custom actions find the password in the property exchange file.
  setup.run.fake.installer.states[kProductCode] = platform::kInstallStateDefault;
  setup.run.fake.installer.calls.clear();
  std::string exchange;
  setup.run.fake.installer.during = [&] {
    exchange = setup.run.fake.file_system.files[std::string("C:\\TEMP\\") + kProductCode];
  };
  RunContext again(setup.run.fake.Seams());
  FillStartupValues(again);
  SecretRun::Start(again);
  setup.Run(again, SetVariable("ALLUSERS", "TRUE") + kApplyChanges);
  ASSERT_EQ(GetVariable(again.VariableStore, "MAINTENANCE"), "TRUE");
  ASSERT_EQ(GetVariable(again.VariableStore, "RESULT"), "COMPLETE") << setup.Log();
  EXPECT_NE(exchange.find(std::string("PSVC_7\r\n") + kPassword + "\r\n$ex\r\n"), std::string::npos)
      << exchange;
  EXPECT_FALSE(setup.InstallerGotThePassword());
  EXPECT_NE(setup.run.fake.file_system.files[cache + "setup.par"].find("PSVC_7\r\n$PROTECTED$"),
            std::string::npos);
  EXPECT_EQ(setup.Leaks(), std::vector<std::string>{}) << setup.Log();
}

}  // namespace
}  // namespace qex
