/*
 * Tests the reading of assemblies from a package, the command lines built from them, the unpacking
 * of the utilities and the order in which these are tried. Packages are in-memory tables in a fake
 * installer database, and a fake launcher records each run and hands back prepared exit codes.
 * What counts is therefore both the returned code and the list of launches.
 */
#include "setup/integration/assembly_cache/package_assemblies.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "setup/integration/assembly_cache/gac_utility.h"

namespace qex {
namespace {

using platform::FakeCell;
using platform::FakePackage;
using platform::FakeTable;

constexpr char kPackage[] = "C:\\Temp\\qex1\\setup.msi";
// Ends with a backslash because file names are appended to it directly.
constexpr char kSupport[] = "C:\\Temp\\qex1\\";
// This path is not set up by a test: it follows from the fake platform's own Windows folder.
constexpr char kGacUtil11[] = "C:\\WINDOWS\\Microsoft.NET\\Framework\\v1.1.4322\\gacutil.exe";

// A package whose MsiAssembly table lists `components` and whose MsiAssemblyName table holds
// `names` rows (component, name, value).
FakePackage AssemblyPackage(const std::vector<std::string>& components,
                            const std::vector<std::vector<std::string>>& names) {
  FakePackage package;
  FakeTable& assemblies = package.tables["MsiAssembly"];
  // The component has to be the first column, since the code under test selects "*" and reads
  // field 1.
  assemblies.columns = {"Component_", "Feature_", "File_Manifest", "File_Application",
                        "Attributes"};
  for (const auto& component : components) {
    assemblies.rows.push_back({component, "Main", FakeCell{}, FakeCell{}, 0});
  }
  FakeTable& name_table = package.tables["MsiAssemblyName"];
  name_table.columns = {"Component_", "Name", "Value"};
  // The component and the name form the key together, so one component can have several rows, one
  // for each name.
  name_table.key_columns = 2;
  for (const auto& row : names) name_table.rows.push_back({row[0], row[1], row[2]});
  return package;
}

class PackageAssembliesTest : public testing::Test {
 protected:
  PackageAssembliesTest() { ctx.SupportFolder = kSupport; }

  // Gives one text per launch, in launch order: the utility's path, a space and its arguments.
  std::vector<std::string> Parameters() {
    std::vector<std::string> parameters;
    for (const auto& launch : fake.program_launcher.Launches()) {
      parameters.push_back(launch.file + " " + launch.parameters);
    }
    return parameters;
  }

  // Declared before ctx, which is built from its seams.
  platform::FakePlatform fake;
  RunContext ctx{fake.Seams()};
};

TEST_F(PackageAssembliesTest, ReadsNamesAndVersionsOfEveryComponent) {
  // A component name with a quote goes to the queries as a parameter: pasted into the query
  // text it would end the quoted value early.
  fake.installer_databases.packages[kPackage] =
      AssemblyPackage({"Core", "It's.Tools"}, {{"Core", "Name", "Acme.Core"},
                                               {"Core", "Version", "1.0.0.0"},
                                               {"Core", "Culture", "neutral"},
                                               {"It's.Tools", "Name", "Acme.Tools"},
                                               {"It's.Tools", "Version", "2.0.0.0"}});
  std::vector<PackageAssembly> assemblies;
  // The Culture row must not turn up among the values, and the pairs must follow the order of the
  // component table.
  ASSERT_TRUE(ReadPackageAssemblies(fake.installer_databases, kPackage, assemblies));
  ASSERT_EQ(assemblies.size(), 2u);
  EXPECT_EQ(assemblies[0].name, "Acme.Core");
  EXPECT_EQ(assemblies[0].version, "1.0.0.0");
  EXPECT_EQ(assemblies[1].name, "Acme.Tools");
  EXPECT_EQ(assemblies[1].version, "2.0.0.0");
  // The fake keeps the text of every query, so a component pasted into one would show here.
  for (const std::string& query : fake.installer_databases.queries) {
    EXPECT_EQ(query.find("It's"), std::string::npos) << query;
  }
}

TEST_F(PackageAssembliesTest, ValuesLongerThanAnyFixedBufferAreReadWhole) {
  // The length has to survive both the database read and the building of the command line, so the
  // whole text is compared.
  const std::string long_name(20000, 'N');
  fake.installer_databases.packages[kPackage] =
      AssemblyPackage({"Core"}, {{"Core", "Name", long_name}, {"Core", "Version", "1.0.0.0"}});
  EXPECT_EQ(RemoveAssemblies(ctx.seams, kPackage, "C:\\u\\gac.exe"), 0);
  EXPECT_EQ(Parameters(),
            std::vector<std::string>{"C:\\u\\gac.exe /u " + long_name + ",Version=1.0.0.0"});
}

TEST_F(PackageAssembliesTest, NothingRunsForAPackageThatGivesNoPairs) {
  // The last two cases fail differently: a missing version gives one name against no versions,
  // while a component with only a culture gives equal counts of zero.
  const struct {
    const char* what;
    bool present;
    FakePackage package;
  } cases[] = {
      {"no package", false, {}},
      {"no assembly tables", true, FakePackage{}},
      {"no assemblies", true, AssemblyPackage({}, {})},
      {"a version missing", true, AssemblyPackage({"Core"}, {{"Core", "Name", "Acme.Core"}})},
      {"no name", true, AssemblyPackage({"Core"}, {{"Core", "Culture", "neutral"}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The fake is shared by all cases, so the package of the one before has to go.
    fake.installer_databases.packages.clear();
    if (c.present) fake.installer_databases.packages[kPackage] = c.package;
    // With 7 as the launcher's exit code, a result of 0 cannot have come from a run.
    fake.program_launcher.exit_code = 7;
    EXPECT_EQ(RemoveAssemblies(ctx.seams, kPackage, "C:\\u\\gac.exe"), 0);
    EXPECT_TRUE(fake.program_launcher.Launches().empty());
  }
}

TEST_F(PackageAssembliesTest, UtilityRunsOncePerAssemblyFromItsFolder) {
  fake.installer_databases.packages[kPackage] =
      AssemblyPackage({"A", "B"}, {{"A", "Name", "Acme.A"},
                                   {"A", "Version", "1.0.0.0"},
                                   {"B", "Name", "Acme.B"},
                                   {"B", "Version", "3.1.0.0"}});
  // The codes are handed out one per launch. The first is a failure, yet the second assembly is
  // still processed and its code is the result.
  fake.program_launcher.results = {4, 9};
  EXPECT_EQ(RemoveAssemblies(ctx.seams, kPackage, "C:\\u t\\gac.exe"), 9);
  const auto launches = fake.program_launcher.Launches();
  ASSERT_EQ(launches.size(), 2u);
  EXPECT_EQ(launches[0].parameters, "/u Acme.A,Version=1.0.0.0");
  EXPECT_EQ(launches[1].parameters, "/u Acme.B,Version=3.1.0.0");
  for (const auto& launch : launches) {
    // The working folder is the utility's path without the file name, trailing backslash included;
    // the space in it must not cut it short.
    EXPECT_EQ(launch.folder, "C:\\u t\\");
    EXPECT_FALSE(launch.show);
    EXPECT_TRUE(launch.wait);
  }
}

TEST_F(PackageAssembliesTest, UtilitiesAreWrittenFromTheProgramsResources) {
  // A reference, so erasing an entry further down changes what the program carries.
  auto& resources = fake.program_resources.data;
  resources = {{"MGACY", "y-exe"},
               {"MGACEY", "y-config"},
               {"MGACEZ", "y-rc"},
               {"MGAC", "x-exe"},
               {"MGACEX", "x-config"}};
  EXPECT_EQ(ExtractGacUtility40(ctx), std::string(kSupport) + "mgacy.exe");
  EXPECT_EQ(ExtractGacUtility20(ctx), std::string(kSupport) + "mgac.exe");
  auto& files = fake.file_system.files;
  EXPECT_EQ(files[std::string(kSupport) + "mgacy.exe"], "y-exe");
  EXPECT_EQ(files[std::string(kSupport) + "mgacy.exe.config"], "y-config");
  EXPECT_EQ(files[std::string(kSupport) + "gacutlrc.dll"], "y-rc");
  EXPECT_EQ(files[std::string(kSupport) + "mgac.exe"], "x-exe");
  EXPECT_EQ(files[std::string(kSupport) + "mgac.exe.config"], "x-config");

  // A utility the program does not carry whole, or that cannot be written, is none.
  resources.erase("MGACEZ");
  // The erased resource is the last in its table: the executable and its configuration can still
  // be written, but the result must be empty all the same.
  EXPECT_EQ(ExtractGacUtility40(ctx), "");
  // All resources of this utility are present, so the empty result comes from the failed write
  // alone.
  fake.file_system.failing_paths.insert(std::string(kSupport) + "mgac.exe");
  EXPECT_EQ(ExtractGacUtility20(ctx), "");
}

TEST_F(PackageAssembliesTest, UtilitiesAreTriedNewestFirstUntilOneSucceeds) {
  fake.installer_databases.packages[kPackage] =
      AssemblyPackage({"A"}, {{"A", "Name", "Acme.A"}, {"A", "Version", "1.0.0.0"}});
  const std::string y = std::string(kSupport) + "mgacy.exe";
  const std::string x = std::string(kSupport) + "mgac.exe";
  // Each case gives the resources carried, the exit codes in launch order, the utilities expected
  // to run and the final result. With codes 1, 2 and 3 all three utilities run and the last code,
  // 3, is returned; with 1 and 0 the third is not started.
  const struct {
    std::vector<std::string> resources;
    std::deque<int32_t> exit_codes;
    std::vector<std::string> run;
    int32_t result;
  } cases[] = {
      {{"MGACY", "MGACEY", "MGACEZ", "MGAC", "MGACEX"}, {0}, {y}, 0},
      {{"MGACY", "MGACEY", "MGACEZ", "MGAC", "MGACEX"}, {1, 0}, {y, x}, 0},
      {{"MGACY", "MGACEY", "MGACEZ", "MGAC", "MGACEX"}, {1, 2, 3}, {y, x, kGacUtil11}, 3},
      // A setup without the utilities falls through to the 1.1 framework's.
      {{}, {5}, {kGacUtil11}, 5},
      {{"MGAC", "MGACEX"}, {0}, {x}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.run));
    // A new platform for each case keeps launches, written files and unused exit codes from
    // reaching the next one.
    platform::FakePlatform fake_run;
    fake_run.installer_databases.packages = fake.installer_databases.packages;
    // The name serves as the content, since only the presence of a resource matters here.
    for (const auto& name : c.resources) fake_run.program_resources.data[name] = name;
    fake_run.program_launcher.results = c.exit_codes;
    RunContext run_ctx(fake_run.Seams());
    run_ctx.SupportFolder = kSupport;
    EXPECT_EQ(RemovePackageAssemblies(run_ctx, kPackage), c.result);
    std::vector<std::string> run;
    for (const auto& launch : fake_run.program_launcher.Launches()) {
      // Every utility must get the same arguments, whichever version it is.
      EXPECT_EQ(launch.parameters, "/u Acme.A,Version=1.0.0.0");
      run.push_back(launch.file);
    }
    EXPECT_EQ(run, c.run);
  }
}

}  // namespace
}  // namespace qex
