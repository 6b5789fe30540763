#pragma once

#include <string>

#include "setup/context/run_context.h"

namespace qex {

inline constexpr char kUninstallKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// The product's entry in the system's list of installed programs (named by TITLE, and on
// Windows 2000 and later also by the product code), its engine cache registration and the
// cache folder's instance.dat, under HKEY_LOCAL_MACHINE for ALLUSERS (and on Windows 9x), else
// HKEY_CURRENT_USER.
void WriteUninstallRegistration(RunContext& ctx, const std::string& cache_folder);

// Deletes the product's uninstall entries (by TITLE and by product code) and its engine cache
// registration under both roots; the registration's parent keys go too while they are empty.
void DeleteUninstallRegistration(RunContext& ctx);

// The first two numbers of a version text ("2.5.1" gives 2 and 5); a missing or non-numeric part
// counts as 0.
void VersionMajorMinor(const std::string& version, uint32_t& major, uint32_t& minor);

}  // namespace qex
