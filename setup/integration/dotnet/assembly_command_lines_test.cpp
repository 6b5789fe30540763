/*
 * Pins the exact argument texts for the framework tools and the search for an assembly in the
 * global assembly cache. The command line test compares finished strings and needs no platform.
 * The display name tests put files into a fake file system and check which path comes back,
 * including the cases where the input is returned unchanged.
 */
#include "setup/integration/dotnet/assembly_command_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"

namespace qex {
namespace {

TEST(AssemblyCommandLinesTest, EachToolsCommandLineQuotesTheAssembly) {
  const std::string plain = "C:\\App\\Lib.dll";
  const std::string blanks = "C:\\Program Files\\My App\\Lib.dll";
  // Quotes the script wrote around the path are not doubled.
  const std::string quoted = "\"C:\\Program Files\\My App\\Lib.dll\"";
  // Each builder is tried with a plain path, a path with blanks and a path already in quotes, and
  // with both settings of its install or register switch. Blanks between the parts count:
  // installing with installutil leaves one in front of the path.
  const struct {
    std::string got;
    std::string expected;
  } cases[] = {
      {NativeImagesParameters(plain, true), "install \"C:\\App\\Lib.dll\""},
      {NativeImagesParameters(blanks, false), "uninstall \"C:\\Program Files\\My App\\Lib.dll\""},
      {NativeImagesParameters(quoted, true), "install \"C:\\Program Files\\My App\\Lib.dll\""},
      {InstallerClassParameters(plain, true), " \"C:\\App\\Lib.dll\""},
      {InstallerClassParameters(blanks, false), "/u \"C:\\Program Files\\My App\\Lib.dll\""},
      {InstallerClassParameters(quoted, false), "/u \"C:\\Program Files\\My App\\Lib.dll\""},
      {RegisterAssemblyParameters(plain, true, false), "/tlb \"C:\\App\\Lib.dll\" /silent"},
      {RegisterAssemblyParameters(plain, true, true),
       "/tlb /codebase \"C:\\App\\Lib.dll\" /silent"},
      {RegisterAssemblyParameters(blanks, false, false),
       "/tlb /unregister \"C:\\Program Files\\My App\\Lib.dll\" /silent"},
      {RegisterAssemblyParameters(quoted, false, true),
       "/tlb /unregister /codebase \"C:\\Program Files\\My App\\Lib.dll\" /silent"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(AssemblyCommandLinesTest, DisplayNamesResolveThroughTheCacheFolders) {
  constexpr char kName[] = "Acme.Tools, Version=1.2.3.4, Culture=neutral, PublicKeyToken=abc123";
  const std::string cache = "C:\\WINDOWS\\assembly\\";
  const std::string relative = "Acme.Tools\\1.2.3.4__abc123\\Acme.Tools.dll";
  const struct {
    // The rows list folders out of search order on purpose: {"GAC", "GAC_64", "GAC_32"} must still
    // give GAC_32, so the result follows the search and not the order in which files were added.
    std::vector<std::string> present;  // cache folders holding the assembly
    std::string expected;
  } cases[] = {
      {{"GAC_MSIL", "GAC"}, cache + "GAC_MSIL\\" + relative},
      {{"GAC", "GAC_64", "GAC_32"}, cache + "GAC_32\\" + relative},
      {{"GAC", "GAC_64"}, cache + "GAC_64\\" + relative},
      {{"GAC"}, cache + "GAC\\" + relative},
      {{}, kName},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.present));
    // A new platform for each row, since files left from an earlier row would be found first and
    // hide the folder under test.
    platform::FakePlatform fake;
    for (const std::string& folder : c.present) {
      fake.file_system.files[cache + folder + "\\" + relative] = "MZ";
    }
    EXPECT_EQ(ResolveAssemblyDisplayName(fake.Seams(), kName), c.expected);
  }
}

TEST(AssemblyCommandLinesTest, DisplayNameFieldsAndFilesTakenAsTheyAre) {
  platform::FakePlatform fake;
  const std::string cache = "C:\\WINDOWS\\assembly\\GAC_MSIL\\";
  // The version ends at the next comma; the token runs to the end.
  const std::string file = cache + "Lib\\2.0.0.0__ff00, Version=2.0.0.0\\Lib.dll";
  fake.file_system.files[file] = "MZ";
  EXPECT_EQ(ResolveAssemblyDisplayName(fake.Seams(), "Lib, PublicKeyToken=ff00, Version=2.0.0.0"),
            file);
  // A text with a folder part is a file, even when the cache holds its name.
  fake.file_system.files[cache + "Lib\\__\\Lib.dll"] = "MZ";
  // The folder part "D:\" ends the search before the cache is looked at, although a file for the
  // name "Lib" is there.
  EXPECT_EQ(ResolveAssemblyDisplayName(fake.Seams(), "D:\\Lib"), "D:\\Lib");
  // The same name without a folder part does reach the cache, with version and token both empty.
  EXPECT_EQ(ResolveAssemblyDisplayName(fake.Seams(), "Lib"), cache + "Lib\\__\\Lib.dll");
}

}  // namespace
}  // namespace qex
