#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "setup/context/run_context.h"

namespace qex {

// An assembly of the package's global assembly cache components.
struct PackageAssembly {
  std::string name;
  std::string version;
};

// The assemblies of the package's MsiAssembly components: for each component, in table order,
// the values of its "Name" and "Version" rows of MsiAssemblyName, paired in order. False when
// the package cannot be opened, a query fails, the names and versions do not pair up or there is
// no name at all. The component goes to the queries as a parameter, never into their text.
bool ReadPackageAssemblies(platform::InstallerDatabases& databases, const std::string& package,
                           std::vector<PackageAssembly>& assemblies);

// Removes the package's assemblies from the global assembly cache with the cache utility
// `utility`, run hidden from its own folder once per assembly ("/u name,Version=version"): the
// exit code of the last run; 0 when there is nothing to remove or the package cannot be read.
int32_t RemoveAssemblies(const platform::Platform& seams, const std::string& package,
                         const std::string& utility);

// RemoveAssemblies with the setup program's 4.0 utility, then, while the result is not 0, its
// 2.0 utility and the 1.1 framework's gacutil.exe; a utility the program does not carry is
// passed over. The result of the last utility run.
int32_t RemovePackageAssemblies(RunContext& ctx, const std::string& package);

}  // namespace qex
