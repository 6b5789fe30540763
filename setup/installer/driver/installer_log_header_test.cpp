/*
 * Checks the exact text of the installer run header against a fake platform whose files, clock and
 * Windows family the tests can set. The fixture fills one sample run and a log path; a test
 * changes what it needs, calls the writer and reads the log back from the fake file system.
 * Covered are the layout, masking, the midnight time format, starting or appending to the log,
 * wide lines and a run without a log.
 */
#include "setup/installer/driver/installer_log_header.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"
#include "setup/debug_log/debug_log.h"

namespace qex {
namespace {

constexpr char kLog[] = "C:\\logs\\setup.log";

class InstallerLogHeaderTest : public ::testing::Test {
 protected:
  InstallerLogHeaderTest() {
    fake.system_info.windows_nt = false;  // ANSI lines: the text reads as written
    SetDebugLogPath(ctx, kLog);
    ctx.ProductTitle = "Acme Ledger";
    run.VariablesText = "TITLE,\"Acme Ledger\",SA_PASSWORD,secret";
    run.PropertiesText = "INSTALLDIR,C:\\Acme\\,PROXYPWD,hidden";
    run.PackagePath = "C:\\Temp\\qex1\\setup.msi";
    run.ProductCode = "{11111111-2222-3333-4444-555555555555}";
    run.DataFolder = "C:\\Media\\data\\";
    run.MediaPath = "\\Media\\";
    run.MsiFolder = "C:\\Temp\\qex1\\";
  }

  // Indexing the map creates an empty entry when the log does not exist, so a test that expects no
  // file must look at the map itself.
  std::string& LogFile() { return fake.file_system.files[kLog]; }

  // Must stay declared before ctx, which is initialized from its seams.
  platform::FakePlatform fake;
  RunContext ctx{fake.Seams()};
  InstallerRunHeader run;
};

// Both secret name sets are empty here, so SA_PASSWORD and PROXYPWD are masked because of their
// names alone.
TEST_F(InstallerLogHeaderTest, HeaderText) {
  WriteInstallerRunHeader(ctx, run);
  EXPECT_EQ(LogFile(),
            "=== Acme Ledger - Kestrova Wizard: Applying Changes @12/12/2026 14:30:05 ===\r\n"
            "\r\n"
            "*** Variables ***\r\n"
            "TITLE,\"Acme Ledger\",SA_PASSWORD,********\r\n"
            "\r\n"
            "*** Properties ***\r\n"
            "INSTALLDIR,C:\\Acme\\,PROXYPWD,********\r\n"
            "\r\n"
            "*** MSI Database ***\r\n"
            "C:\\Temp\\qex1\\setup.msi\r\n"
            "\r\n"
            "*** GUID ***\r\n"
            "{11111111-2222-3333-4444-555555555555}\r\n"
            "\r\n"
            "*** Data Directory ***\r\n"
            "C:\\Media\\data\\\r\n"
            "\r\n"
            "*** Media Directory ***\r\n"
            "\\Media\\\r\n"
            "\r\n"
            "*** MSI Directory ***\r\n"
            "C:\\Temp\\qex1\\\r\n"
            "\r\n"
            "\r\n");
}

// No name here gives a password away. Svc-Pa55 is secret through PHD0_7, so SVC_ACCOUNT is masked
// for holding the same value. Logon matches the upper-case entry LOGON, and COPY is masked because
// it repeats Logon's value. TRUE and -run stay readable.
TEST_F(InstallerLogHeaderTest, SecretPropertiesAndTheVariablesHoldingThemAreMasked) {
  run.VariablesText = "TITLE,\"Acme Ledger\",SVC_ACCOUNT,Svc-Pa55,Logon,Db-Pa55,COPY,Db-Pa55";
  run.PropertiesText = "AHD0,TRUE,PHD0_7,Svc-Pa55,PHD0_8,-run";
  run.SecretPropertyNames = {"PHD0_7"};
  run.SecretVariableNames = {"LOGON"};
  WriteInstallerRunHeader(ctx, run);
  EXPECT_EQ(LogFile().find("Pa55"), std::string::npos);
  EXPECT_NE(LogFile().find("*** Variables ***\r\nTITLE,\"Acme Ledger\",SVC_ACCOUNT,********,"
                           "Logon,********,COPY,********\r\n"),
            std::string::npos);
  EXPECT_NE(LogFile().find("*** Properties ***\r\nAHD0,TRUE,PHD0_7,********,PHD0_8,-run\r\n"),
            std::string::npos);
}

TEST_F(InstallerLogHeaderTest, AtMidnightTheTimeIsLeftOut) {
  fake.clock.now = {2026, 3, 1, 0, 0, 0, 0};
  WriteInstallerRunHeader(ctx, run);
  EXPECT_EQ(LogFile().substr(0, LogFile().find("\r\n")),
            "=== Acme Ledger - Kestrova Wizard: Applying Changes @3/1/2026 ===");
}

TEST_F(InstallerLogHeaderTest, StartsTheLogOrAppendsToIt) {
  LogFile() = "the previous run's log\r\n";
  WriteInstallerRunHeader(ctx, run);  // the run's first write: starts the file anew
  EXPECT_EQ(LogFile().rfind("=== ", 0), 0u);
  EXPECT_TRUE(fake.file_system.folders.contains("C:\\logs"));

  // The first write is already spent, so this covers a later write that finds no file.
  fake.file_system.files.erase(kLog);
  WriteInstallerRunHeader(ctx, run);  // the header starts a missing file
  const std::string one_header = LogFile();
  EXPECT_EQ(one_header.rfind("=== ", 0), 0u);

  WriteDebugLog(ctx, "    <ApplyChanges>");
  WriteInstallerRunHeader(ctx, run);
  EXPECT_EQ(LogFile(), one_header + "    <ApplyChanges>\r\n" + one_header);
}

TEST_F(InstallerLogHeaderTest, WideLinesOnTheNtFamily) {
  fake.system_info.windows_nt = true;
  WriteInstallerRunHeader(ctx, run);
  // The explicit length is needed because the literal contains zero bytes. Eight bytes are four
  // characters of two bytes each, low byte first.
  EXPECT_EQ(LogFile().substr(0, 8), std::string("=\0=\0=\0 \0", 8));
}

TEST_F(InstallerLogHeaderTest, NothingWithoutALog) {
  SetDebugLogPath(ctx, "");
  WriteInstallerRunHeader(ctx, run);
  EXPECT_TRUE(fake.file_system.files.empty());
}

}  // namespace
}  // namespace qex
