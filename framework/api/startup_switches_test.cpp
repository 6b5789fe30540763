/*
 * Checks, against an in-memory file system, that the startup switches follow from the program's
 * path and the marker file alone.
 */
#include "framework/api/startup_switches.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_file_system.h"

namespace framework {
namespace {

TEST(StartupSwitches, MarkerFileInTheFolderAboveTheProgram) {
  struct Case {
    const char* program;
    const char* marker;
    bool show_warnings;
  };
  const Case cases[] = {
      {"C:\\Vendula\\bin\\ostrel.exe", "C:\\Vendula\\test.interface.nil", true},
      {"C:\\Vendula\\bin\\ostrel.exe", "C:\\Vendula\\bin\\test.interface.nil", false},
      // Without a program path: the root folder of the current drive.
      {"", "\\test.interface.nil", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    platform::FakeFileSystem file_system;
    // The marker is the only file in a fresh file system, so a look-up in the wrong folder finds
    // nothing. For "C:\Vendula\bin\ostrel.exe" the last element "bin\" is dropped and the look-up
    // goes to "C:\Vendula\".
    file_system.files[c.marker] = "";
    const StartupSwitches switches = DetermineStartupSwitches(c.program, file_system);
    EXPECT_EQ(switches.ShowWarnings, c.show_warnings);
    EXPECT_FALSE(switches.IsDevHost);
  }
}

TEST(StartupSwitches, DevelopmentEnvironmentByExecutableNameInAnyCase) {
  platform::FakeFileSystem file_system;
  // The name is upper-cased before the comparison, so mixed case still matches.
  EXPECT_TRUE(DetermineStartupSwitches("D:\\ide\\VqDevHost.exe", file_system).IsDevHost);
  EXPECT_FALSE(DetermineStartupSwitches("D:\\ide\\ostrel.exe", file_system).IsDevHost);
}

}  // namespace
}  // namespace framework
