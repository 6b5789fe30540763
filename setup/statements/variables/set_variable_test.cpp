/*
 * Exercises the statement that sets variables, from plain storage to its side effects. The scripts
 * cover the persist flag, the names that also change engine state, the file check behind
 * NATIVE_LOGGING, and translation. Failures are seen through a following statement that must not
 * run and through the exit code.
 */
#include "setup/statements/variables/set_variable.h"

#include <gtest/gtest.h>

#include "setup/statements/testing/script_test_fixture.h"

namespace qex {
namespace {

using SetVariableTest = ScriptTest;

TEST_F(SetVariableTest, StoresTheExpandedValueUnderEitherNameForm) {
  // "$B$" and "B" name the same variable. Its value expands to "12" when it is stored, and a
  // reference to an undefined variable stays in the text.
  EXPECT_EQ(Trace({"Set Variable|A|1", "Set Variable|$B$|$A$2", "Set Variable|T|$B$$UNDEFINED$"}),
            "12$UNDEFINED$");
}

TEST_F(SetVariableTest, PersistFlagAddsTheNameOnce) {
  // "keep" differs from "KEEP" only in case, so the list holds one name. The flag must be exactly
  // "TRUE": "true" stores the value of OTHER but does not persist it.
  Trace({"Set Variable|$KEEP$$QUIB$QUIB$TRUE|1", "Set Variable|keep$QUIB$QUIB$TRUE|2",
         "Set Variable|OTHER$QUIB$QUIB$true|3", "Set Variable|PLAIN|4"});
  EXPECT_EQ(ctx.PersistedVariables, std::vector<std::string>{"KEEP"});
  EXPECT_EQ(Var("KEEP"), "2");
  EXPECT_EQ(Var("OTHER"), "3");
}

TEST_F(SetVariableTest, SpecialNamesReachTheEngine) {
  Trace({"Set Variable|abort|TRUE"});
  EXPECT_EQ(Var("Quib_IsCancelled"), "TRUE");

  // A time-out that is no number falls back to 10.
  for (const auto& [value, seconds] :
       std::vector<std::pair<std::string, int>>{{"30", 30}, {"soon", 10}}) {
    Trace({"Set Variable|Quib_TIMEOUT|" + value});
    EXPECT_EQ(ctx.Download.DownloadReceiveTimeout, seconds) << value;
  }

  host.calls.clear();
  // Setting either progress variable refreshes the dialog with the current values of both, so the
  // first call shows the new text with position 0 and the second adds 40.
  Trace({"Set Variable|PROGRESSTEXT|Copying", "Set Variable|progress|40",
         "Set Variable|T|still running"});
  EXPECT_EQ(Var("T"), "still running");
  EXPECT_TRUE(host.Called("UpdateProgressDialog Copying 0"));
  EXPECT_TRUE(host.Called("UpdateProgressDialog Copying 40"));
  EXPECT_FALSE(ctx.WorkerActive);
}

TEST_F(SetVariableTest, ProgressThatIsNoNumberFailsTheStatement) {
  // The variable is stored before the position is parsed, so it keeps "lots" although the
  // statement fails and T is not set.
  Trace({"Set Variable|PROGRESS|lots", "Set Variable|T|went on"});
  EXPECT_EQ(Var("PROGRESS"), "lots");
  EXPECT_EQ(Var("T"), "");
  EXPECT_EQ(ctx.ExitCode, 11);
  EXPECT_FALSE(ctx.WorkerActive);
  EXPECT_FALSE(host.Called("UpdateProgressDialog  0"));
}

// The run is marked busy only while the dialog is refreshed, also when the refresh fails.
TEST_F(SetVariableTest, ProgressRefreshThatFailsLeavesTheRunNotBusy) {
  // The scoped flag must clear WorkerActive while the failure unwinds, not just on a normal
  // return.
  host.dialogs.progress_update_fails = true;
  Trace({"Set Variable|PROGRESS|40", "Set Variable|T|went on"});
  EXPECT_TRUE(host.Called("UpdateProgressDialog  40"));
  EXPECT_EQ(Var("T"), "");
  EXPECT_EQ(ctx.ExitCode, 11);
  EXPECT_FALSE(ctx.WorkerActive);
}

TEST_F(SetVariableTest, NativeLoggingTakesOnlyAUsableSetOfChangeLogs) {
  const std::vector<std::string> suffixes = {".native.elements.log", ".native.data.log",
                                             ".native.weight.log", ".native.bitness.log"};
  struct Case {
    std::string label;
    int existing;         // change-log files there before, from the first
    bool creation_fails;  // the last file cannot be created
    bool kept;
  };
  const std::vector<Case> cases = {
      {"all four exist", 4, false, true},
      {"none exists: created", 0, false, true},
      {"some exist", 2, false, false},
      {"creation fails", 0, true, false},
  };
  for (const Case& c : cases) {
    // The case's index gives it a folder of its own, so files left by one case cannot count for
    // the next.
    const std::string base = "C:\\logs\\" + std::to_string(&c - cases.data()) + "\\app";
    fake.file_system.folders.insert(base.substr(0, base.rfind('\\')));
    for (int i = 0; i < c.existing; ++i) fake.file_system.files[base + suffixes[i]] = "x";
    if (c.creation_fails) fake.file_system.failing_paths.insert(base + suffixes.back());
    Trace({"Set Variable|NATIVE_LOGGING|" + base});
    EXPECT_EQ(Var("NATIVE_LOGGING"), c.kept ? base : "") << c.label;
    int present = 0;
    for (const std::string& suffix : suffixes)
      present += fake.file_system.files.count(base + suffix);
    // A refused base leaves the files as they were: two stay two, and when the fourth cannot be
    // created, none of the new ones remains.
    EXPECT_EQ(present, c.kept ? 4 : c.existing) << c.label;
  }
  // These values skip the file check and are stored exactly as written, including the case of
  // "false".
  for (const std::string value : {"FALSE", "false", ""}) {
    Trace({"Set Variable|NATIVE_LOGGING|" + value});
    EXPECT_EQ(Var("NATIVE_LOGGING"), value);
  }
}

TEST_F(SetVariableTest, ValueIsTranslatedInTheRunLanguage) {
  // Statement 1's value translates through the line of its parameter 1.
  ctx.Translations.Keys.Add("{00000000-0000-0000-0000-000000000002}");
  ctx.Translations.Originals = {"Hello"};
  ctx.Translations.Translated = {"Hallo $NAME$"};
  EXPECT_EQ(Trace({"Set Variable|LANGUAGE|German", "Set Variable|T|Hello"}), "Hallo $NAME$");
  EXPECT_TRUE(host.Called("LoadLanguage German"));
  // When the language cannot be loaded, LANGUAGE ends up empty and the following text stays
  // untranslated.
  host.languages.language_loads = false;
  EXPECT_EQ(Trace({"Set Variable|LANGUAGE|German", "Set Variable|T|Hello"}), "Hello");
  EXPECT_EQ(Var("LANGUAGE"), "");
}

}  // namespace
}  // namespace qex
