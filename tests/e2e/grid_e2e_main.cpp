// The grid's end-to-end tests as a module library that ostrel.exe loads:
// `ostrel qex_grid_e2e_tests.zpk <clients file> [--gtest_...]`. The tests run while the library
// initializes, inside the program, whose grid module they open and drive (a menu can be read
// only by the process that made it). The clients file is the program's first argument that
// names no module library and is no option: the grid module shows it. A failed test is reported
// to the program as the library's failure, so the program ends normally with its exit code for
// a failed module (3).

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "framework/api/program_arguments.h"
#include "framework/modules/module_connection.h"
#include "platform/win32/command_line.h"

extern "C" __declspec(dllexport) void Initialize() {
  if (!framework::ConnectToHost()) {
    // No program to report to: the program that loaded the library must not end as if the
    // tests had passed.
    std::fprintf(stderr, "qex_grid_e2e_tests: not loaded by ostrel.exe\n");
    ExitProcess(1);
  }
  // GoogleTest's own flags; the report is named after the tests.
  std::vector<std::string> arguments = {"qex_grid_e2e_tests"};
  for (const std::string& argument :
       framework::SplitProgramArguments(platform::CommandLineArguments()).others) {
    if (argument.starts_with("--gtest")) arguments.push_back(argument);
  }
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  int argc = static_cast<int>(argv.size());
  testing::InitGoogleTest(&argc, argv.data());
  if (RUN_ALL_TESTS() != 0) framework::ReportFailureToHost();
}

// Fails on purpose, run only by the ctest qex_grid_e2e_failure_code (with
// --gtest_also_run_disabled_tests): a failed test must fail the program's run.
TEST(GridE2eRunnerTest, DISABLED_FailsOnPurpose) { FAIL() << "failed on purpose"; }

extern "C" __declspec(dllexport) void Finalize() { framework::DisconnectFromHost(); }
