/*
 * Tests module paths and argument splitting with a fake process service that holds the paths and
 * the command line. The folder name contains a letter the ANSI path shows as '?', which leads to
 * the short form on Windows NT.
 */
#include "setup/system/module_paths.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"

namespace qex {
namespace {

class ModulePathsTest : public ::testing::Test {
 protected:
  platform::FakePlatform fake;
  platform::Platform seams = fake.Seams();
};

TEST_F(ModulePathsTest, ModuleFileNameWithShortFormAndCut) {
  int library = 0;
  // The handle is just an address that differs from nullptr, used as a key in the maps.
  platform::ModuleHandle dll = &library;
  fake.processes.module_paths[nullptr] = "C:\\setup.exe";
  fake.processes.module_paths[dll] = "C:\\Zo?ia\\lib.dll";
  fake.processes.wide_module_paths[dll] = u"C:\\Zo\u015Bia\\lib.dll";
  fake.file_system.wide_short_paths[u"C:\\Zo\u015Bia\\lib.dll"] = "C:\\ZOFIA~1\\lib.dll";
  std::string buffer;
  EXPECT_EQ(GetModuleFileNameSafe(seams, nullptr, buffer, 260), 12u);
  EXPECT_EQ(buffer, "C:\\setup.exe");
  // The path has exactly 12 characters, so a size of 12 still holds it uncut.
  EXPECT_EQ(GetModuleFileNameSafe(seams, nullptr, buffer, 12), 12u);
  EXPECT_EQ(GetModuleFileNameSafe(seams, nullptr, buffer, 5), kErrorInsufficientBuffer);
  EXPECT_EQ(buffer, "C:\\se");
  // The wide path is the given module's, not the program's.
  EXPECT_EQ(GetModuleFileNameSafe(seams, dll, buffer, 260), 18u);
  EXPECT_EQ(buffer, "C:\\ZOFIA~1\\lib.dll");
  // Outside Windows NT the short form is not looked up and the '?' remains.
  fake.system_info.windows_nt = false;
  GetModuleFileNameSafe(seams, dll, buffer, 260);
  EXPECT_EQ(buffer, "C:\\Zo?ia\\lib.dll");
}

TEST_F(ModulePathsTest, CommandLineArguments) {
  fake.processes.module_paths[nullptr] = "C:\\Zo?ia\\setup.exe";
  fake.processes.wide_module_paths[nullptr] = u"C:\\Zo\u015Bia\\setup.exe";
  fake.file_system.wide_short_paths[u"C:\\Zo\u015Bia\\setup.exe"] = "C:\\ZOFIA~1\\setup.exe";
  // The "" pair after /s takes no index, so the log option is argument 2. In pre"fix x"post the
  // quotes vanish and the blank inside them stays, giving one argument. The last quote has no
  // partner and nothing after it, so argument 4 is empty.
  fake.processes.command_line =
      "\"C:\\Zo?ia\\setup.exe\"  /s \"\" \"/l=C:\\my logs\\a.log\" pre\"fix x\"post\t\"";
  EXPECT_EQ(ParamStrSafe(seams, 0), "C:\\ZOFIA~1\\setup.exe");
  struct Case {
    int index;
    const char* argument;
  };
  const Case cases[] = {
      {1, "/s"}, {2, "/l=C:\\my logs\\a.log"}, {3, "prefix xpost"}, {4, ""}, {5, ""}, {-1, ""}};
  for (const Case& c : cases) EXPECT_EQ(ParamStrSafe(seams, c.index), c.argument) << c.index;
  fake.system_info.windows_nt = false;
  EXPECT_EQ(ParamStrSafe(seams, 0), "C:\\Zo?ia\\setup.exe");
  EXPECT_EQ(ParamStrSafe(seams, 1), "/s");
}

}  // namespace
}  // namespace qex
