/*
 * Runs each .NET statement inside a small compiled script against the fixture's fakes and compares
 * the program launches it caused. Launches builds the script, runs it and returns the launches
 * added by that run, each flattened to "program|parameters|folder", so that a test can compare
 * plain strings. What a test puts into the fakes, such as cached files, launch results or a
 * package, has to be there before it calls Launches.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/statements/testing/script_test_fixture.h"

namespace qex {
namespace {

// The framework folder whose tools are tried first. The cases leave it out, so their expected
// launches begin with the bare tool name.
constexpr char kV40[] = "C:\\WINDOWS\\Microsoft.NET\\Framework\\v4.0.30319\\";

class DotNetStatementsTest : public ScriptTest {
 protected:
  // The launches of a run of one statement (its parameters as written, bars included) between
  // two others: program, parameters and working folder. The run goes on after the statement.
  std::vector<std::string> Launches(const std::string& name,
                                    const std::vector<std::string>& parameters) {
    // The fake launcher keeps its list from one run to the next, so this count lets the loop below
    // skip the launches of earlier cases.
    const size_t before = fake.program_launcher.Launches().size();
    std::string source =
        "[product]\ncode = {11111111-2222-3333-4444-555555555555}\n[statements]\n"
        "Set Variable\n  |APP\n  |C:\\Program Files\\Acme\\\n";
    // This has to stand before the statement under test, because statements take effect in script
    // order.
    if (x64) source += "Set 64 Bit Mode\n  |FALSE\n  |FALSE\n  |TRUE\n";
    source += name + "\n";
    for (const std::string& parameter : parameters) source += "  |" + parameter + "\n";
    source += "Set Variable\n  |DONE\n  |yes\n";
    ctx.Script = ReadCompiledScript(packer::PackSetupSource(source, kSourceName));
    Run();
    // DONE is set by the last statement, so this shows that a failing tool did not stop the
    // script.
    EXPECT_EQ(Var("DONE"), "yes");
    std::vector<std::string> launches;
    const auto all = fake.program_launcher.Launches();
    for (auto launch = all.begin() + static_cast<ptrdiff_t>(before); launch != all.end();
         ++launch) {
      EXPECT_FALSE(launch->show);
      EXPECT_TRUE(launch->wait);
      launches.push_back(launch->file + "|" + launch->parameters + "|" + launch->folder);
    }
    return launches;
  }

  // The script sets an x64 package.
  bool x64 = false;
};

TEST_F(DotNetStatementsTest, EachStatementRunsItsToolWithItsCommandLine) {
  const std::string app = "C:\\Program Files\\Acme\\";
  const struct {
    std::string name;
    std::vector<std::string> parameters;
    std::string launch;
  } cases[] = {
      {"Generate Native Images",
       {"$APP$Lib.dll"},
       "ngen.exe|install \"" + app + "Lib.dll\"|" + app},
      {"Generate Native Images",
       {"$APP$Lib.dll|TRUE"},
       "ngen.exe|install \"" + app + "Lib.dll\"|" + app},
      {"Generate Native Images",
       {"$APP$Lib.dll|FALSE"},
       "ngen.exe|uninstall \"" + app + "Lib.dll\"|" + app},
      {"Run .NET Installer Class",
       {"$APP$Svc.exe", "TRUE"},
       "installutil.exe| \"" + app + "Svc.exe\"|" + app},
      {"Run .NET Installer Class",
       {"$APP$Svc.exe", "FALSE"},
       "installutil.exe|/u \"" + app + "Svc.exe\"|" + app},
      {"Register Assembly",
       {"$APP$Com.dll"},
       "regasm.exe|/tlb \"" + app + "Com.dll\" /silent|" + app},
      {"Register Assembly",
       {"$APP$Com.dll|FALSE"},
       "regasm.exe|/tlb /unregister \"" + app + "Com.dll\" /silent|" + app},
      {"Register Assembly",
       {"$APP$Com.dll|TRUE|TRUE"},
       "regasm.exe|/tlb /codebase \"" + app + "Com.dll\" /silent|" + app},
      // A display name no cache folder holds goes to the tool as it is, run from no folder.
      {"Register Assembly",
       {"Acme.Com, Version=1.0.0.0, PublicKeyToken=ab|FALSE|TRUE"},
       "regasm.exe|/tlb /unregister /codebase \"Acme.Com, Version=1.0.0.0, "
       "PublicKeyToken=ab\" /silent|"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + " " + c.parameters.front());
    EXPECT_EQ(Launches(c.name, c.parameters), std::vector<std::string>{kV40 + c.launch});
  }
}

TEST_F(DotNetStatementsTest, RegisterAssemblyUsesTheCachedFileOfADisplayName) {
  // Both cache folders hold the assembly, and the expected launch names the GAC_MSIL file, so that
  // folder is preferred to GAC. The working folder is the one of the cached file, not an empty one
  // as for a name that is not found.
  const std::string file = "C:\\WINDOWS\\assembly\\GAC_MSIL\\Acme.Com\\1.0.0.0__ab\\Acme.Com.dll";
  fake.file_system.files[file] = "MZ";
  fake.file_system.files["C:\\WINDOWS\\assembly\\GAC\\Acme.Com\\1.0.0.0__ab\\Acme.Com.dll"] = "MZ";
  EXPECT_EQ(Launches("Register Assembly", {"Acme.Com, Version=1.0.0.0, PublicKeyToken=ab"}),
            std::vector<std::string>{std::string(kV40) + "regasm.exe|/tlb \"" + file +
                                     "\" /silent|" + file.substr(0, file.rfind('\\') + 1)});
}

TEST_F(DotNetStatementsTest, ToolsFallBackToOlderFrameworksWithRedirectionOffOnce) {
  fake.SetWow64(true);
  x64 = true;
  // A result of 1 and a failed launch both lead on to the next older framework. The third try
  // returns 4, and as no older framework is left the statement ends there.
  fake.program_launcher.results = {1, platform::kLaunchFailed, 4};
  const std::string framework = "C:\\WINDOWS\\Microsoft.NET\\Framework\\";
  EXPECT_EQ(Launches("Generate Native Images", {"C:\\Lib.dll"}),
            (std::vector<std::string>{
                framework + "v4.0.30319\\ngen.exe|install \"C:\\Lib.dll\"|C:\\",
                framework + "v2.0.50727\\ngen.exe|install \"C:\\Lib.dll\"|C:\\",
                framework + "v1.1.4322\\ngen.exe|install \"C:\\Lib.dll\"|C:\\",
            }));
  // A single disable for three launches shows that redirection is off around the whole statement
  // and not around each tool. The next check shows that it was restored.
  EXPECT_EQ(fake.file_system.redirection_disables, 1);
  EXPECT_FALSE(fake.file_system.RedirectionOff());
}

TEST_F(DotNetStatementsTest, RemoveAssembliesReadsTheSetupsOwnPackage) {
  platform::FakePackage package;
  package.tables["MsiAssembly"] = {{"Component_"}, 1, {{std::string("Core")}}};
  package.tables["MsiAssemblyName"] = {
      {"Component_", "Name", "Value"},
      2,
      {{std::string("Core"), std::string("Name"), std::string("Acme.Core")},
       {std::string("Core"), std::string("Version"), std::string("1.0.0.0")}}};
  // The statement is given no path, so the package has to be registered under the path the fixture
  // uses for the setup's own package.
  fake.installer_databases.packages[kMsiPath] = package;
  EXPECT_EQ(Launches("Remove Assemblies", {}),
            std::vector<std::string>{
                "C:\\WINDOWS\\Microsoft.NET\\Framework\\v1.1.4322\\gacutil.exe|/u "
                "Acme.Core,Version=1.0.0.0|C:\\WINDOWS\\Microsoft.NET\\Framework\\v1.1.4322\\"});
}

}  // namespace
}  // namespace qex
