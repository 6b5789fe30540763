#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/setup_folder.h"

namespace qex::e2e {
namespace {

// A setup whose plug-in statement runs the test plug-in library from the resource archive, then
// ends with an exit code made of what the library wrote into the variables.
std::string PlugInSource(const std::string& arguments) {
  return R"([product]
code = {11111111-2222-3333-4444-555555555555}
title = E2E Plug-in
package code = {AAAAAAAA-2222-3333-4444-777777777777}
version = 1.0
language = English

[plug-ins]
Greet

[statements]
Greet
  |)" + arguments +
         R"(
  |C:\design\plugins\sample.dll
Terminate with Exit Code
  |$PLUGIN_BITS$$CODE$
)";
}

TEST(PlugInRunTest, PackedSetupCallsThePlugInAndGetsItsVariablesBack) {
  SetupFolder setup("e2e_plugin");
  setup.Pack(PlugInSource("CODE=5;work=200"));
  setup.AddResource("plugin.res");
  // The library was built with this program's bitness: 645 or 325.
  const unsigned long expected = sizeof(void*) == 8 ? 645u : 325u;
  EXPECT_EQ(setup.Run(), expected);
}

TEST(PlugInRunTest, MissingLibraryIsSkipped) {
  SetupFolder setup("e2e_plugin_missing");
  setup.Pack(PlugInSource("CODE=5"));
  setup.AddResource("good.res");
  // The variables stay unset: the exit code text is empty.
  EXPECT_EQ(setup.Run(), 0u);
}

}  // namespace
}  // namespace qex::e2e
