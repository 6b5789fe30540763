/*
 * Runs the resuming restart handler against the real Windows registry and reads the entry back
 * with the Windows API. The handler is called directly, without loading a script, so the test sets
 * the product code, package path and variables itself.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/fake/fake_processes.h"
#include "platform/win32/win32_platform.h"
#include "setup/run/testing/fake_script_host.h"
#include "setup/statements/system/system_statement_handlers.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

constexpr char kRunOnce[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
constexpr char kValue[] = "5E3A91C0";

// The resume entry lands in the real registry and is read back from outside; the restart itself
// goes to a fake, so the machine is never restarted.
TEST(RebootStatementsWin32Test, ResumeEntryIsReadBack) {
  platform::Win32Platform win32;
  platform::FakeProcesses processes;
  platform::Platform seams = win32.Seams();
  // Replaced before the context is built from these seams, so that the restart request reaches the
  // fake.
  seams.processes = &processes;
  RunContext ctx{seams};
  ctx.Script.ProductCode = std::string("{") + kValue + "-0000-4000-8000-000000000001}";
  ctx.PackagePath = "C:\\my media\\setup.exe";
  // FALSE sends the entry to the current user's hive, which is the one read below.
  SetVariable(ctx, "ALLUSERS", "FALSE", "test");
  SetVariable(ctx, "CMDLINE", "/s", "test");
  FakeScriptHost host;
  const StatementCatalogue statements;
  ScriptRun run(ctx, host, statements);
  StatementRebootAndResume(run);
  EXPECT_EQ(processes.reboot_requests, 1);
  EXPECT_TRUE(run.ended);

  char data[MAX_PATH] = {};
  DWORD size = sizeof(data);
  const LONG read =
      RegGetValueA(HKEY_CURRENT_USER, kRunOnce, kValue, RRF_RT_REG_SZ, nullptr, data, &size);
  // The entry is deleted before the assertion, because a failing ASSERT leaves the test at once
  // and the command would stay registered for the next logon.
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kRunOnce, 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
    RegDeleteValueA(key, kValue);
    RegCloseKey(key);
  }
  ASSERT_EQ(read, ERROR_SUCCESS);
  EXPECT_STREQ(data, "\"C:\\my media\\setup.exe\" /s");
}

}  // namespace
}  // namespace qex
