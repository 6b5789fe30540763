#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/setup_folder.h"

namespace qex::e2e {
namespace {

// The product and the plug-in statement "Greet" of the setups below; their statements follow.
constexpr char kPlugInSetup[] = R"([product]
code = {11111111-2222-3333-4444-555555555555}
title = E2E Plug-in
package code = {AAAAAAAA-2222-3333-4444-777777777777}
version = 1.0
language = English

[plug-ins]
Greet

[statements]
)";

// A setup whose plug-in statement runs the test plug-in library from the resource archive, then
// ends with an exit code made of what the library wrote into the variables.
std::string PlugInSource(const std::string& arguments) {
  return std::string(kPlugInSetup) + R"(Greet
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

// A setup whose plug-in statements fault inside the library, each its own way, then make a call
// that works; it ends with CODE (1 unless a faulted call changed it), SEEN and PLUGIN_BITS.
std::string FaultingPlugInSource(bool abort_on_error) {
  std::string source = std::string(kPlugInSetup) + R"(Set Variable
  |ABORTONERROR
  |)" + std::string(abort_on_error ? "TRUE" : "FALSE") +
                       R"(
Set Variable
  |CODE
  |1
)";
  for (const char* fault :
       {"fault=access", "fault=divide", "fault=stack", "fault=raise", "fill-fault=access"}) {
    source += "Greet\n  |CODE=9;" + std::string(fault) + "\n  |C:\\design\\plugins\\sample.dll\n";
  }
  return source + R"(Greet
  |SEEN=1
  |C:\design\plugins\sample.dll
Terminate with Exit Code
  |$CODE$$SEEN$$PLUGIN_BITS$
)";
}

size_t LogLinesWith(const SetupFolder& setup, const std::string& text) {
  const std::vector<std::string> lines = setup.LogLines();
  return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&text](const auto& line) {
    return line.find(text) != std::string::npos;
  }));
}

// Faults inside the library end the call, not the setup: the variables stay as they were (CODE
// keeps 1) and the setup goes on to its own exit code; the debug log names each fault.
TEST(PlugInRunTest, FaultsInsideTheLibraryKeepTheVariablesAndTheRunGoesOn) {
  SetupFolder setup("e2e_plugin_fault");
  setup.Pack(FaultingPlugInSource(false));
  setup.AddResource("plugin.res");
  // CODE 1, SEEN 1, then the library's bitness.
  EXPECT_EQ(setup.Run(), sizeof(void*) == 8 ? 1164u : 1132u);
  for (const char* fault :
       {"failed: integer division by zero (exception C0000094 at sample.dll+0x",
        "failed: exception (exception 0EEDFADE at ", "in the call that fills in the result"}) {
    EXPECT_EQ(LogLinesWith(setup, fault), 1u) << fault;
  }
  // In the call for the result's length, and in the one that fills it in.
  EXPECT_EQ(LogLinesWith(setup, "failed: access violation (exception C0000005 at sample.dll+0x"),
            2u);
  // The overflow too: the guard names it where the system lets the thread recover, else the
  // call's thread ended.
  EXPECT_EQ(LogLinesWith(setup, "sample.dll failed: "), 5u);
  EXPECT_TRUE(setup.TempEntries().empty());
}

// Under ABORTONERROR the first fault fails its statement: the run ends as after any failed
// statement (exit code 11), cleaned up.
TEST(PlugInRunTest, AFaultUnderAbortOnErrorEndsTheRunCleanedUp) {
  SetupFolder setup("e2e_plugin_fault_abort");
  setup.Pack(FaultingPlugInSource(true));
  setup.AddResource("plugin.res");
  EXPECT_EQ(setup.Run(), 11u);
  EXPECT_EQ(LogLinesWith(setup, "failed: access violation (exception C0000005"), 1u);
  EXPECT_EQ(LogLinesWith(setup, "Runtime error in setup script:"), 1u);
  EXPECT_EQ(LogLinesWith(setup, "General setup failure"), 1u);
  EXPECT_EQ(LogLinesWith(setup, "integer division"), 0u);
  EXPECT_TRUE(setup.TempEntries().empty());
}

}  // namespace
}  // namespace qex::e2e
