/*
 * Checks the debug log's bytes on the real Windows file system. Two run contexts write to the same
 * path one after the other: the first has its folders made and its UTF-16LE lines compared, the
 * second starts the file anew with a header that masks a password.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/win32/win32_platform.h"
#include "setup/debug_log/debug_log.h"
#include "setup/installer/driver/installer_log_header.h"

namespace qex {
namespace {

std::string TempFolder() {
  char dir[MAX_PATH];
  GetTempPathA(MAX_PATH, dir);
  return std::string(dir) + "qex_debug_log_test\\";
}

std::string ReadAll(const std::string& path) {
  platform::Win32FileSystem fs;
  return fs.ReadFile(path).value_or("(unreadable)");
}

void RemoveTree(const std::string& folder, const std::string& file) {
  // Goes from the innermost entry outwards, because RemoveDirectory takes only empty folders.
  // Failures are ignored, so it also serves before the test, when nothing may exist yet.
  DeleteFileA(file.c_str());
  RemoveDirectoryA((folder + "a\\b").c_str());
  RemoveDirectoryA((folder + "a").c_str());
  RemoveDirectoryA(folder.c_str());
}

TEST(DebugLogWin32Test, WritesUtf16LinesIntoANewFolder) {
  const std::string folder = TempFolder();
  const std::string log = folder + "a\\b\\setup.log";
  RemoveTree(folder, log);
  platform::Win32Platform win32;
  {
    RunContext ctx(win32.Seams());
    SetDebugLogPath(ctx, log);
    WriteDebugLog(ctx, "ab");
    // The length is given because a plain C string would end at the first zero byte: four
    // characters make 8 bytes.
    EXPECT_EQ(ReadAll(log), std::string("a\0b\0\r\0\n\0", 8));
    WriteDebugLog(ctx, "");
    EXPECT_EQ(ReadAll(log), std::string("a\0b\0\r\0\n\0\r\0\n\0", 12));
  }
  {
    RunContext second_run(win32.Seams());
    SetDebugLogPath(second_run, log);
    second_run.ProductTitle = "Acme";
    InstallerRunHeader run;
    run.VariablesText = "PASSWORD,secret";
    WriteInstallerRunHeader(second_run, run);
    const std::string bytes = ReadAll(log);
    std::string text;  // the ASCII header read back from UTF-16LE
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
      ASSERT_EQ(bytes[i + 1], '\0');
      text.push_back(bytes[i]);
    }
    // Position 0 shows that the first run's lines are gone.
    EXPECT_EQ(text.rfind("=== Acme - Kestrova Wizard: Applying Changes @", 0), 0u) << text;
    EXPECT_NE(text.find(" ===\r\n\r\n*** Variables ***\r\nPASSWORD,********\r\n\r\n"),
              std::string::npos)
        << text;
  }
  RemoveTree(folder, log);
}

}  // namespace
}  // namespace qex
