/*
 * Runs the whole prologue against fake platform services and checks what it leaves behind:
 * variables, labels, queued installer properties, registry entries, exit codes and the debug log.
 * PrologueRun bundles a context, a scripted host and a ScriptRun; tests arrange the fakes first,
 * call RunIt and then read the results back. Table tests build a new PrologueRun for each case so
 * that no state carries over.
 */
#include "setup/run/prologue.h"

#include <gtest/gtest.h>

#include <optional>

#include "setup/components/component_table.h"
#include "setup/debug_log/debug_log.h"
#include "setup/run/process_exit.h"
#include "setup/run/script_run.h"
#include "setup/run/testing/setup_run_fixture.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

using platform::RootKey;

// A run with a debug log and helpers to read it back and to add translation files.
struct PrologueRun : SetupRunFixture {
  PrologueRun() { ctx.Log.SetPath("C:\\log.txt"); }

  std::string Var(const char* name) { return GetVariable(ctx.VariableStore, name); }
  // The package path given here is the one the MSIFILE variable must show afterwards.
  bool RunIt() { return RunPrologue(run, "C:\\TEMP\\qex1\\setup.msi"); }

  ScriptRun run{ctx, host, statements};
  // The debug log's lines (ASCII text written as UTF-16LE).
  std::vector<std::string> LogLines() {
    std::string text;
    const std::string& bytes = fake.file_system.files["C:\\log.txt"];
    // Keeps the low byte of each two-byte unit, which is enough because the logged text is ASCII.
    for (size_t i = 0; i < bytes.size(); i += 2) text.push_back(bytes[i]);
    std::vector<std::string> lines;
    // Splits at the line ends and relies on each line, the last included, being closed by one.
    for (size_t start = 0; start < text.size();) {
      size_t end = text.find("\r\n", start);
      lines.push_back(text.substr(start, end - start));
      start = end + 2;
    }
    return lines;
  }
  void AddTranslations(std::initializer_list<const char*> languages) {
    // The key file carries the product title, Demo. Without it the language choice returns before
    // it looks at the translations.
    fake.file_system.files["C:\\TEMP\\qex1\\Demo.mtx"] = "";
    for (const char* language : languages) {
      fake.file_system.files[std::string("C:\\TEMP\\qex1\\translations.") + language] = "";
    }
  }
};

// Inheriting the run gives single-case tests direct access to its members; the table tests create
// PrologueRun objects of their own.
class PrologueTest : public ::testing::Test, public PrologueRun {};

TEST_F(PrologueTest, FillsTheStoreInOrderAndInjectsTheCommandLine) {
  fake.processes.command_line = "C:\\Setup\\setup.exe /l=c:\\log.txt TARGETDIR=C:\\X";
  // TARGETDIR already exists when the command line is injected and NEWNAME does not, so both the
  // update and the creation of a variable are covered.
  ctx.CommandLineProperties = {"TARGETDIR", "C:\\X", "NEWNAME", "v"};
  ctx.CommandLineText = "/l=c:\\log.txt TARGETDIR=C:\\X";
  ctx.DebugLogName = "c:\\log.txt";
  ctx.PackagePath = "\\\\srv\\pkg\\setup.exe";
  // Each reading moves the clock by 1, so the value 42 expected below is the first reading after
  // 41.
  fake.clock.tick = 41;
  fake.clock.tick_step = 1;
  // Set before the run to prove that the prologue empties the store.
  SetVariable(ctx, "STALE", "x", "Initialization");
  fake.registry.PutString(RootKey::kLocalMachine, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion",
                          "RegisteredOwner", "Ann");
  ASSERT_TRUE(RunIt());

  EXPECT_EQ(LogLines(),
            (std::vector<std::string>{"    <Variables>", "    </Variables>", "    <CompileScript>",
                                      "    </CompileScript>", "    <BootStrap>", "    </BootStrap>",
                                      "    <quib>"}));
  EXPECT_FALSE(VariableExists(ctx.VariableStore, "STALE"));
  EXPECT_EQ(Var("Quib_thMax"), "100");
  EXPECT_EQ(Var("Quib_LastDelegateTick"), "42");
  EXPECT_EQ(Var("TARGETDIR"), "C:\\X");
  EXPECT_EQ(Var("NEWNAME"), "v");
  EXPECT_EQ(Var("USERNAME"), "Ann");
  EXPECT_EQ(Var("LOGGED"), "c:\\log.txt");
  EXPECT_EQ(Var("CMDLINE"), "/l=c:\\log.txt TARGETDIR=C:\\X");
  EXPECT_EQ(Var("SFXPATH"), "\\\\srv\\pkg\\");
  EXPECT_EQ(Var("SFXFILE"), "setup.exe");
  // The value keeps its reference to SFXPATH unexpanded in the store.
  EXPECT_EQ(Var("SETUPPATH"), "$SFXPATH$");
  EXPECT_EQ(Var("EXEFILE"), "C:\\Setup\\setup.exe");
  EXPECT_EQ(Var("EXEDIR"), "C:\\Setup\\");
  EXPECT_EQ(Var("ROOTDIR"), "C:\\Setup\\");
  EXPECT_EQ(Var("SUPPORTDIR"), "C:\\TEMP\\qex1\\");
  EXPECT_EQ(Var("TEMPDIR"), "C:\\TEMP\\");
  EXPECT_EQ(Var("MSIFILE"), "C:\\TEMP\\qex1\\setup.msi");
  EXPECT_EQ(Var("TITLE"), "Demo");
  EXPECT_EQ(Var("VERSION"), "1.0");
  EXPECT_EQ(Var("SILENT"), "FALSE");
  EXPECT_EQ(Var("GLASS"), "TRUE");
  EXPECT_EQ(Var("NATIVE_ENGINE"), "FALSE");
  EXPECT_EQ(Var("NEWLINE"), "\r\n");
  // The fixture has no key file here, so LANGUAGE is defined but empty.
  EXPECT_EQ(Var("LANGUAGE"), "");
  EXPECT_EQ(ctx.Views.PackagePlatform, "Win32");
}

// GLASS asks the window manager and the theme service when a script first reads it, not at
// start: a silent run that never reads it loads neither library. The answer is kept.
TEST(PrologueGlassTest, GlassIsAskedOnItsFirstReadAndKept) {
  struct Case {
    std::optional<bool> composition;
    bool themes;
    int major;
    const char* glass;
  };
  // Composition or themes alone is enough on version 6. Where composition gives no answer, the
  // themes decide, and version 5 yields FALSE even with both on.
  const Case cases[] = {
      {true, false, 6, "TRUE"},           {false, true, 6, "TRUE"},
      {false, false, 6, "FALSE"},         {std::nullopt, true, 10, "TRUE"},
      {std::nullopt, false, 10, "FALSE"}, {true, true, 5, "FALSE"},
  };
  for (const Case& c : cases) {
    PrologueRun run;
    // What the system says at start does not count.
    run.fake.system_info.composition = !c.composition.value_or(false);
    run.fake.startup_system.themes = !c.themes;
    ASSERT_TRUE(run.RunIt());
    run.fake.system_info.composition = c.composition;
    run.fake.startup_system.themes = c.themes;
    run.fake.system_info.version.major = c.major;
    EXPECT_EQ(run.Var("GLASS"), c.glass) << c.major << c.themes;
    // Turned round again after the first read; the second read must still give the first answer.
    run.fake.system_info.composition = !c.composition.value_or(false);
    run.fake.startup_system.themes = !c.themes;
    EXPECT_EQ(run.Var("GLASS"), c.glass) << c.major << c.themes;
  }
}

TEST_F(PrologueTest, RejectedScriptEndsTheProcess) {
  // A value other than kScriptCompiled means rejection. The process exit code checked below is the
  // fixed one, not this result.
  host.compile_result = 2147483644;
  host.compile_message = "Block count mismatch";
  try {
    RunIt();
    FAIL() << "no process exit";
  } catch (const EProcessExit& exit) {
    EXPECT_EQ(exit.code, kExitScriptRejected);
  }
  const std::vector<std::string> log = LogLines();
  ASSERT_GE(log.size(), 2u);
  // The reason directly follows the opening tag, which shows that nothing ran after the validation
  // and that no closing tag was written.
  EXPECT_EQ(log[log.size() - 2], "    <CompileScript>");
  EXPECT_EQ(log.back(), "    Block count mismatch");
}

TEST_F(PrologueTest, LabelsAndCommandHeaders) {
  AddStatement("Label", {"start"}, "C");
  AddStatement("Install Files", {"x"});
  AddStatement("Label", {"End"});
  ctx.Script.CommandHeaders = HashedStringList({"0A1B", "1"});
  ASSERT_TRUE(RunIt());
  // The label passed with "C" is in the table as well. The numbers are statement indexes, not
  // label counts: End is the third statement and gets 2.
  EXPECT_EQ(run.labels, (std::unordered_map<std::string, int>{{"START", 0}, {"END", 2}}));
  EXPECT_EQ(ctx.Prologue.InstallerProperties, (std::vector<std::string>{"A0A1B", "FALSE"}));
  EXPECT_EQ(ctx.Installer.PendingPropertyNames, (std::vector<std::string>{"A0A1B"}));
  EXPECT_EQ(ctx.Installer.PendingPropertyValues, (std::vector<std::string>{"FALSE"}));
  EXPECT_FALSE(ctx.CommandHeaderScan);
}

TEST_F(PrologueTest, SecondInstanceEndsWithACodeAndALogLine) {
  // Mixed case on purpose, as the constant is compared without regard to case.
  ctx.Script.CompileConstants = {"SINGLEINSTANCE", "True"};
  ASSERT_TRUE(RunIt());
  const std::string marker = std::string("C:\\TEMP\\") + kPackageCode + ".qex";
  EXPECT_TRUE(fake.file_system.held_locks.contains(marker));

  // A second context on the same fake platform stands for another process: it sees the first run's
  // marker through the shared file system.
  RunContext second(fake.Seams());
  second.Script = ctx.Script;
  second.TempFolder = "C:\\TEMP\\";
  second.Log.SetPath("C:\\log2.txt");
  ScriptRun second_run(second, host, statements);
  EXPECT_FALSE(RunPrologue(second_run, "x.msi"));
  EXPECT_EQ(second.ExitCode, kExitAlreadyRunning);
  // The lock is tried before the predefined variables are set, so a refused run never gets as far
  // as SUPPORTDIR.
  EXPECT_FALSE(VariableExists(second.VariableStore, "SUPPORTDIR"));

  // Dropping the lock object ends the hold and removes the marker file, after which the same
  // second run gets through.
  ctx.SingleInstanceLock.reset();
  EXPECT_FALSE(fake.file_system.files.contains(marker));
  EXPECT_TRUE(RunPrologue(second_run, "x.msi"));
}

TEST_F(PrologueTest, LanguageChoice) {
  struct Case {
    const char* name;
    bool chooser;
    bool silent;
    const char* ui_language;
    std::optional<int> answer;
    const char* language;
    // Stays empty where the chooser must not appear.
    std::vector<std::string> offered;
  } cases[] = {
      {"chooser off takes the default", false, false, "0409", 1, "English", {}},
      {"preselects the UI language",
       true,
       false,
       "0407",
       FakeLanguageHost::kPreselected,
       "German",
       {"English", "German", "Polish"}},
      {"the user picks", true, false, "0409", 2, "Polish", {"English", "German", "Polish"}},
      {"silent takes the preselected", true, true, "0415", 0, "Polish", {}},
      {"unknown UI language preselects the default", true, true, "0411", 0, "English", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrologueRun run;
    run.ctx.Script.LanguageChooser = c.chooser;
    run.ctx.SilentMode = c.silent;
    run.fake.locale.user_default_language = c.ui_language;
    run.host.languages.language_answer = c.answer;
    // Map and Original match the file search but are no languages, so they must be missing from
    // the offered list.
    run.AddTranslations({"English", "German", "Polish", "Map", "Original"});
    run.fake.file_system.files["C:\\TEMP\\qex1\\shared.translations.German"] = "";
    ASSERT_TRUE(run.RunIt());
    EXPECT_EQ(GetVariable(run.ctx.VariableStore, "LANGUAGE"), c.language);
    EXPECT_EQ(run.host.languages.offered_languages, c.offered);
    EXPECT_EQ(run.run.last_loaded_language, "ZILCH");
  }
}

TEST_F(PrologueTest, CancelledChooserEndsTheRunWithoutSuccess) {
  ctx.Script.LanguageChooser = true;
  host.languages.language_answer = std::nullopt;
  AddTranslations({"English", "German"});
  EXPECT_FALSE(RunIt());
  EXPECT_EQ(ctx.ExitCode, kExitUserCancelled);
  // Shows that the cancelled run went through FinishRun before false came back.
  EXPECT_EQ(host.calls.back(), "FreeDialogs");
  EXPECT_EQ(LogLines().back(), kLanguageCancelledLogLine);
  EXPECT_FALSE(VariableExists(ctx.VariableStore, "NEWNAME"));
}

TEST_F(PrologueTest, MaintenanceAndPatchesTakeTheStoredLanguage) {
  ctx.Script.LanguageChooser = true;
  AddTranslations({"English", "German"});
  // Product state and package code together make this start count as maintenance of the installed
  // package.
  fake.installer.states[kProductCode] = platform::kInstallStateDefault;
  fake.installer.properties[{kProductCode, "PackageCode"}] = kPackageCode;
  // English is the script's default and its file is present, so a result of German can only come
  // from this stored language.
  fake.file_system.files[std::string("C:\\ProgramData\\") + kPackageCode + "\\setup.lan"] =
      "German\r\n";
  ASSERT_TRUE(RunIt());
  EXPECT_TRUE(host.languages.offered_languages.empty());
  EXPECT_EQ(Var("LANGUAGE"), "German");
}

TEST_F(PrologueTest, NoKeyFileNoLanguage) {
  // A translation file alone is not enough: Demo.mtx is missing, so the chooser stays closed
  // although the script asks for it.
  fake.file_system.files["C:\\TEMP\\qex1\\translations.German"] = "";
  ctx.Script.LanguageChooser = true;
  ASSERT_TRUE(RunIt());
  EXPECT_EQ(Var("LANGUAGE"), "");
  EXPECT_TRUE(host.languages.offered_languages.empty());
}

TEST_F(PrologueTest, PatchStartsFromTheInstalledProductsFolder) {
  // The file's content does not matter here; its presence turns the run into a patch.
  fake.file_system.files["C:\\TEMP\\qex1\\setup.msp"] = "";
  // Only the machine-wide entry exists, so the lookup has to fall back from the current user. The
  // quoted path leads to the folder name {OLD}.
  fake.registry.PutString(RootKey::kLocalMachine,
                          "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Demo",
                          "UninstallString", "\"C:\\ProgramData\\{OLD}\\setup.exe\" /remove");
  fake.file_system.files["C:\\ProgramData\\{OLD}\\setup.dat"] =
      "Main\r\n$\r\nTRUE\r\n$\r\n$\r\n$\r\n$\r\nMain\r\n300\r\n$\r\nD:\\Demo\\\r\nTRUE\r\n"
      "Demo\r\n\r\n";
  ASSERT_TRUE(RunIt());
  EXPECT_EQ(ctx.InstalledProductFolder, "{OLD}");
  EXPECT_EQ(ctx.Prologue.TranslationKeyName, "{OLD}");
  // The size 300 and the selected component Main come from setup.dat in the {OLD} folder, which
  // proves that the folder was derived correctly.
  EXPECT_EQ(ctx.Components.InstalledSize, 300);
  EXPECT_TRUE(IsComponentSelected(ctx, "Main"));
}

TEST_F(PrologueTest, ResumeEntriesAreRemoved) {
  const char* run_once = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce\\";
  const char* run = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run\\";
  // The value name is the first eight digits of the product code. The two entries differ in both
  // root and key, so the clean-up has to look beyond a single place.
  fake.registry.PutString(RootKey::kCurrentUser, run_once, "12345678", "setup.exe");
  fake.registry.PutString(RootKey::kLocalMachine, run, "12345678", "setup.exe");
  fake.registry.PutString(RootKey::kLocalMachine, run, "Other", "keep.exe");
  ASSERT_TRUE(RunIt());
  EXPECT_FALSE(fake.registry.Get(RootKey::kCurrentUser, run_once, "12345678"));
  EXPECT_FALSE(fake.registry.Get(RootKey::kLocalMachine, run, "12345678"));
  // A foreign value in the same key must survive: values are removed by name, not by clearing the
  // key.
  EXPECT_TRUE(fake.registry.Get(RootKey::kLocalMachine, run, "Other"));
}

}  // namespace
}  // namespace qex
