/*
 * Checks the two command-line functions with literal inputs, mostly edge cases: a missing rest,
 * letter case, repeated switches, and arguments that look like both a switch and a property.
 */
#include "setup/startup/command_line.h"

#include <gtest/gtest.h>

namespace qex {
namespace {

TEST(CommandLineWithoutProgramTest, DropsTheProgram) {
  struct Case {
    const char* line;
    const char* rest;
  } cases[] = {
      {"\"C:\\Setup Files\\setup.exe\" /s A=1", "/s A=1"},
      {"\"C:\\setup.exe\"", ""},
      {"setup.exe /l=c:\\log.txt", "/l=c:\\log.txt"},
      {"setup.exe", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CommandLineWithoutProgram(c.line), c.rest) << c.line;
}

// Words match as a whole and in either case: "/silent" does not count as "/s", and "s" without a
// leading sign is no switch.
TEST(CommandLineSwitchesTest, SilentAndUpdateWords) {
  struct Case {
    std::vector<std::string> args;
    bool silent;
    bool update;
  } cases[] = {
      {{"/S"}, true, false},           {{"-qn"}, true, false}, {{"/QN"}, true, false},
      {{"/silent"}, false, false},     {{"s"}, false, false},  {{"/update"}, false, true},
      {{"-UpdateSetup"}, false, true},
  };
  for (const Case& c : cases) {
    CommandLineSwitches s = ParseCommandLineSwitches(c.args);
    EXPECT_EQ(s.Silent, c.silent) << c.args[0];
    EXPECT_EQ(s.Update, c.update) << c.args[0];
  }
}

TEST(CommandLineSwitchesTest, ValueSwitchesTakeTheFirstAndAreLowerCased) {
  // Two "/g=" arguments in different case show that the first one wins and that lower-casing
  // happens before the prefix is compared.
  CommandLineSwitches s =
      ParseCommandLineSwitches({"/G=C:\\X\\", "/g=D:\\second\\", "/m=\\\\Srv\\Share\\Pkg.exe",
                                "-l=C:\\Log.txt", "/p=E:\\Media\\"});
  EXPECT_EQ(s.GroupPolicyPath, "c:\\x\\");
  EXPECT_EQ(s.PackagePath, "\\\\srv\\share\\pkg.exe");
  EXPECT_EQ(s.DebugLogName, "c:\\log.txt");
  EXPECT_EQ(s.FolderOverride, "e:\\media\\");
  EXPECT_TRUE(s.Properties.empty());
  // "/g=" has no "-" form, unlike "/l=" and "/p=", so this argument sets nothing.
  EXPECT_EQ(ParseCommandLineSwitches({"-g=c:\\x"}).GroupPolicyPath, "");
}

TEST(CommandLineSwitchesTest, PropertiesKeepTheirValueAndNeverBecomeSwitches) {
  CommandLineSwitches s = ParseCommandLineSwitches(
      {"Name=Some Value", "-x=1", "/x=1", "URL=http://host/l=x", "x/g=y", "EMPTY="});
  // "-x=1" and "/x=1" vanish, being switches without a known prefix. "x/g=y" starts with a letter,
  // so it becomes the property X/G, and "EMPTY=" still adds an empty value line to keep the pairs
  // aligned.
  EXPECT_EQ(s.Properties, (std::vector<std::string>{"NAME", "Some Value", "URL", "http://host/l=x",
                                                    "X/G", "y", "EMPTY", ""}));
  EXPECT_EQ(s.DebugLogName, "");
  EXPECT_EQ(s.GroupPolicyPath, "");
}

}  // namespace
}  // namespace qex
