/*
 * Reads the assemblies an installer package puts into the global assembly cache and removes them
 * by running a command-line cache utility. Component names from one table drive parameterized
 * queries on a second, and the names and versions found are paired by position. The top routine
 * works through several utilities, newest first, and stops at the first that gives 0.
 */
#include "setup/integration/assembly_cache/package_assemblies.h"

#include <memory>

#include "platform/installer_database.h"
#include "platform/program_launcher.h"
#include "setup/integration/assembly_cache/gac_utility.h"
#include "setup/integration/dotnet/framework_tools.h"
#include "setup/text/path_texts.h"

namespace qex {
namespace {

using platform::kDatabaseNoMoreItems;
using platform::kDatabaseSuccess;

// Field 1 of every row of a query with an optional parameter record; false when the query fails.
bool FirstFields(platform::InstallerDatabase& database, const std::string& query,
                 platform::DatabaseRecord* parameters, std::vector<std::string>& values) {
  std::unique_ptr<platform::DatabaseView> view;
  if (database.OpenView(query, view) != kDatabaseSuccess) return false;
  if (view->Execute(parameters) != kDatabaseSuccess) return false;
  // Values are appended and the list is not cleared, which lets a caller gather the rows of
  // several queries in one list. Running out of rows is the only successful end; another fetch
  // result gives false and leaves the values read so far.
  for (;;) {
    std::unique_ptr<platform::DatabaseRecord> record;
    const uint32_t result = view->Fetch(record);
    if (result == kDatabaseNoMoreItems) return true;
    if (result != kDatabaseSuccess) return false;
    values.push_back(record->GetString(1));
  }
}

// The values of the component's MsiAssemblyName rows named `name_row`.
bool AssemblyNameValues(platform::InstallerDatabase& database, const std::string& component,
                        const char* name_row, std::vector<std::string>& values) {
  std::unique_ptr<platform::DatabaseRecord> parameters = database.CreateRecord(1);
  if (parameters->SetString(1, component) != kDatabaseSuccess) return false;
  // Only the fixed words "Name" and "Version" are passed as name_row, so it can stand in the query
  // text; the component fills the "?" through the record.
  return FirstFields(database,
                     std::string("SELECT `Value` FROM `MsiAssemblyName` WHERE `Component_`=? AND "
                                 "`Name`='") +
                         name_row + "'",
                     parameters.get(), values);
}

}  // namespace

bool ReadPackageAssemblies(platform::InstallerDatabases& databases, const std::string& package,
                           std::vector<PackageAssembly>& assemblies) {
  std::unique_ptr<platform::InstallerDatabase> database;
  if (databases.OpenReadOnly(package, database) != kDatabaseSuccess) {
    return false;
  }
  std::vector<std::string> components;
  // Field 1 of "*" is the table's first column, which holds the component.
  if (!FirstFields(*database, "SELECT * FROM `MsiAssembly`", nullptr, components)) return false;
  std::vector<std::string> names;
  std::vector<std::string> versions;
  for (const std::string& component : components) {
    if (!AssemblyNameValues(*database, component, "Name", names) ||
        !AssemblyNameValues(*database, component, "Version", versions)) {
      return false;
    }
  }
  // The counts are totals over all components: two names with two versions pass, one name with no
  // version fails. Equal counts of zero fail through the first test.
  if (names.empty() || names.size() != versions.size()) return false;
  // The caller's list is touched only here, after every check, so a failure leaves it as it was.
  assemblies.clear();
  for (size_t i = 0; i < names.size(); ++i) assemblies.push_back({names[i], versions[i]});
  return true;
}

int32_t RemoveAssemblies(const platform::Platform& seams, const std::string& package,
                         const std::string& utility) {
  std::vector<PackageAssembly> assemblies;
  if (!ReadPackageAssemblies(*seams.installer_databases, package, assemblies)) return 0;
  int32_t exit_code = 0;
  for (const PackageAssembly& assembly : assemblies) {
    // Each run overwrites the code of the one before, and a failure does not stop the loop: codes
    // 4 and then 9 give 9.
    exit_code = RunToolHidden(*seams.program_launcher, utility,
                              "/u " + assembly.name + ",Version=" + assembly.version,
                              ExtractFilePath(utility));
  }
  return exit_code;
}

int32_t RemovePackageAssemblies(RunContext& ctx, const std::string& package) {
  // A result of 0 also comes from a package that cannot be read or lists no assemblies, so the
  // search ends there without trying another utility.
  for (auto extract : {ExtractGacUtility40, ExtractGacUtility20}) {
    const std::string utility = extract(ctx);
    if (!utility.empty() && RemoveAssemblies(ctx.seams, package, utility) == 0) return 0;
  }
  // Nothing follows this utility, so its result is returned whatever it is.
  return RemoveAssemblies(
      ctx.seams, package,
      FrameworkToolFolder(*ctx.seams.shell_folders, "v1.1.4322") + "gacutil.exe");
}

}  // namespace qex
