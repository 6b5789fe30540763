// The .NET statements run packed setups against stand-ins of the framework's tools
// (framework_tool.exe, see tests/framework_tool/), placed in the prefix's framework folders for
// the test: Wine has no .NET Framework. Each stand-in logs its command line and working folder
// and ends with the exit code the test gave it; the test reads which tools ran, in which order.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/script_results.h"
#include "tests/e2e/setup_folder.h"

namespace qex::e2e {
namespace {

constexpr char kDotNetProductCode[] = "{44444444-2222-3333-4444-555555555555}";
constexpr char kToolLogVariable[] = "QEX_FRAMEWORK_TOOL_LOG";

std::string WindowsFolder() {
  char folder[MAX_PATH] = "";
  GetWindowsDirectoryA(folder, MAX_PATH);
  return std::string(folder) + "\\";
}

class DotNetStatementsRunTest : public testing::Test {
 protected:
  DotNetStatementsRunTest()
      : setup("e2e_dotnet"), framework(WindowsFolder() + "Microsoft.NET\\Framework\\") {
    tool_log = setup.path() + "tools.log";
    SetEnvironmentVariableA(kToolLogVariable, tool_log.c_str());
  }

  // Everything placed in the prefix goes again; what lay there before comes back.
  ~DotNetStatementsRunTest() override {
    SetEnvironmentVariableA(kToolLogVariable, nullptr);
    for (auto file = placed_files.rbegin(); file != placed_files.rend(); ++file) {
      DeleteFileA(file->c_str());
      DeleteFileA((*file + ".exit").c_str());
      MoveFileA((*file + ".qex-saved").c_str(), file->c_str());
    }
    for (auto folder = created_folders.rbegin(); folder != created_folders.rend(); ++folder) {
      RemoveDirectoryA(folder->c_str());
    }
  }

  // Creates the folder of `path` and its missing parents, each noted for removal.
  void MakeFolders(const std::string& path) {
    for (size_t slash = path.find('\\', 3); slash != std::string::npos;
         slash = path.find('\\', slash + 1)) {
      const std::string folder = path.substr(0, slash);
      if (CreateDirectoryA(folder.c_str(), nullptr)) created_folders.push_back(folder);
    }
  }

  // Puts a file into the prefix (a file there before is kept aside).
  void PlaceFile(const std::string& path, const std::string& source) {
    MakeFolders(path);
    MoveFileA(path.c_str(), (path + ".qex-saved").c_str());
    ASSERT_TRUE(CopyFileA(source.c_str(), path.c_str(), FALSE)) << path;
    placed_files.push_back(path);
  }

  // The stand-in as the tool of a framework version, ending with `exit_code`.
  void PlaceTool(const std::string& version, const std::string& tool, int exit_code) {
    const std::string path = framework + version + "\\" + tool;
    PlaceFile(path, TestProgramFolder() + "framework_tool.exe");
    std::ofstream(path + ".exit") << exit_code;
  }

  unsigned long Run(const std::string& statements) {
    DeleteFileA(tool_log.c_str());
    setup.Pack(ProductSource(kDotNetProductCode, "E2E DotNet") + statements);
    setup.AddResource("good.res");
    return setup.Run();
  }

  // The tools' log lines: program|arguments|working folder, the framework folder written as %FW%.
  std::vector<std::string> ToolRuns() {
    std::vector<std::string> runs;
    std::ifstream log(tool_log);
    std::string line;
    while (std::getline(log, line)) {
      if (line.compare(0, framework.size(), framework) == 0) {
        line = "%FW%" + line.substr(framework.size());
      }
      runs.push_back(line);
    }
    return runs;
  }

  SetupFolder setup;
  std::string framework;
  std::string tool_log;
  std::vector<std::string> placed_files;
  std::vector<std::string> created_folders;
};

TEST_F(DotNetStatementsRunTest, ToolsRunNewestFirstUntilOneSucceeds) {
  PlaceTool("v4.0.30319", "ngen.exe", 1);
  PlaceTool("v2.0.50727", "ngen.exe", 0);
  PlaceTool("v1.1.4322", "ngen.exe", 0);
  PlaceTool("v4.0.30319", "installutil.exe", 3);
  PlaceTool("v2.0.50727", "installutil.exe", 2);
  // No 1.1 installer-class tool: its launch fails, which ends the statement as well.
  PlaceTool("v4.0.30319", "regasm.exe", 0);
  PlaceTool("v2.0.50727", "regasm.exe", 0);
  const std::string library = setup.path() + "my lib";
  CreateDirectoryA(library.c_str(), nullptr);
  EXPECT_EQ(Run(Statement("Generate Native Images", {"$EXEDIR$my lib\\Lib.dll|FALSE"}) +
                Statement("Run .NET Installer Class", {"$EXEDIR$my lib\\Svc.exe", "TRUE"}) +
                Statement("Register Assembly", {"$EXEDIR$my lib\\Com.dll|TRUE|TRUE"}) +
                Statement("Set Variable", {"DONE", "yes"}) + WriteResults({"DONE"})),
            0u);
  EXPECT_EQ(Result(setup, "DONE"), "yes");
  const std::string file = library + "\\";
  EXPECT_EQ(ToolRuns(), (std::vector<std::string>{
                            "%FW%v4.0.30319\\ngen.exe|uninstall \"" + file + "Lib.dll\"|" + library,
                            "%FW%v2.0.50727\\ngen.exe|uninstall \"" + file + "Lib.dll\"|" + library,
                            "%FW%v4.0.30319\\installutil.exe| \"" + file + "Svc.exe\"|" + library,
                            "%FW%v2.0.50727\\installutil.exe| \"" + file + "Svc.exe\"|" + library,
                            "%FW%v4.0.30319\\regasm.exe|/tlb /codebase \"" + file +
                                "Com.dll\" /silent|" + library,
                        }));
}

TEST_F(DotNetStatementsRunTest, RegisterAssemblyFindsADisplayNameInTheCache) {
  PlaceTool("v4.0.30319", "regasm.exe", 0);
  const std::string relative = "Acme.Com\\1.0.0.0__0123abcd\\Acme.Com.dll";
  const std::string msil = WindowsFolder() + "assembly\\GAC_MSIL\\" + relative;
  PlaceFile(msil, TestProgramFolder() + "framework_tool.exe");
  PlaceFile(WindowsFolder() + "assembly\\GAC\\" + relative,
            TestProgramFolder() + "framework_tool.exe");
  EXPECT_EQ(
      Run(Statement("Register Assembly",
                    {"Acme.Com, Version=1.0.0.0, Culture=neutral, PublicKeyToken=0123abcd|FALSE"}) +
          Statement("Register Assembly", {"Acme.Missing, Version=1.0.0.0, PublicKeyToken=00"})),
      0u);
  const std::vector<std::string> runs = ToolRuns();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0], "%FW%v4.0.30319\\regasm.exe|/tlb /unregister \"" + msil + "\" /silent|" +
                         msil.substr(0, msil.rfind('\\')));
  // A display name that no cache folder holds goes to the tool as it is.
  const std::string missing =
      "%FW%v4.0.30319\\regasm.exe|/tlb \"Acme.Missing, Version=1.0.0.0, PublicKeyToken=00\" "
      "/silent|";
  EXPECT_EQ(runs[1].substr(0, missing.size()), missing);
}

TEST_F(DotNetStatementsRunTest, RemoveAssembliesRunsTheCacheUtilityPerPackageAssembly) {
  // The test setups carry no cache utilities: the run falls through to the 1.1 framework's.
  PlaceTool("v1.1.4322", "gacutil.exe", 0);
  const std::string folder = framework + "v1.1.4322";
  const struct {
    const char* package;  // empty: none
    std::vector<std::string> runs;
  } cases[] = {
      {QEX_E2E_DOTNET_MSI,
       {"%FW%v1.1.4322\\gacutil.exe|/u Acme.Core,Version=1.0.0.0|" + folder,
        "%FW%v1.1.4322\\gacutil.exe|/u Acme.Tools,Version=2.5.0.0|" + folder}},
      {QEX_E2E_MSI, {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.package);
    DeleteFileA((setup.path() + "setup.msi").c_str());
    if (*c.package != '\0') {
      ASSERT_TRUE(CopyFileA(c.package, (setup.path() + "setup.msi").c_str(), FALSE));
    }
    EXPECT_EQ(Run(Statement("Remove Assemblies", {})), 0u);
    EXPECT_EQ(ToolRuns(), c.runs);
    EXPECT_TRUE(LogMentions(setup, "carries no resource MGACY"));
    EXPECT_TRUE(LogMentions(setup, "carries no resource MGAC "));
  }
}

TEST_F(DotNetStatementsRunTest, RemoveAssembliesRunsTheUtilityThePackerAdded) {
  PlaceTool("v1.1.4322", "gacutil.exe", 0);
  ASSERT_TRUE(CopyFileA(QEX_E2E_DOTNET_MSI, (setup.path() + "setup.msi").c_str(), FALSE));
  const std::string tool = FileText(TestProgramFolder() + "framework_tool.exe");
  setup.Pack(ProductSource(kDotNetProductCode, "E2E DotNet") + Statement("Remove Assemblies", {}) +
                 WriteResults({"SUPPORTDIR"}),
             {{"MGACY", tool}, {"MGACEY", "<configuration/>"}, {"MGACEZ", "messages"}});
  setup.AddResource("good.res");
  DeleteFileA(tool_log.c_str());
  EXPECT_EQ(setup.Run(), 0u);
  // The 4.0 utility ran from the support folder, once per assembly; it succeeded, so no other
  // utility ran.
  const std::string support = Result(setup, "SUPPORTDIR");
  const std::string folder = support.substr(0, support.size() - 1);
  EXPECT_EQ(ToolRuns(), (std::vector<std::string>{
                            support + "mgacy.exe|/u Acme.Core,Version=1.0.0.0|" + folder,
                            support + "mgacy.exe|/u Acme.Tools,Version=2.5.0.0|" + folder,
                        }));
  EXPECT_FALSE(LogMentions(setup, "carries no resource"));
}

}  // namespace
}  // namespace qex::e2e
