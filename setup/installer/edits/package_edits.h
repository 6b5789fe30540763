#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "setup/context/run_context.h"

namespace qex {

// Edits of the installer package the engine is about to run and of the installer's registry
// around the run. None of them reports an error: a package that cannot be opened or changed is
// run as it is, and what failed is written to the debug log.

// Writes the properties queued in ctx.Installer into the package's Property table (a name queued
// twice ends with its later value) and empties the queue. For a new product instance the
// components get new codes first (once per run) and the package takes the run's package and
// product codes.
void WriteMsiProperties(RunContext& ctx, const std::string& package_path);

// Gives every component of the package a new component code.
void RegenerateComponentIds(const platform::Platform& seams, DebugLog& log,
                            const std::string& package_path);

// Localized shortcut texts: triples Directory_ key, new Name, new Description.
void UpdateMsiShortcuts(const platform::Platform& seams, DebugLog& log,
                        const std::string& package_path, const std::vector<std::string>& triples);

// Localized ProgIds: triples old ProgId, new ProgId, new Description.
void UpdateMsiProgIds(const platform::Platform& seams, DebugLog& log,
                      const std::string& package_path, const std::vector<std::string>& triples);

// Sets the summary Word Count to 8: long file names, uncompressed, no administrative image, no
// elevation required.
void SetMsiWordCount(const platform::Platform& seams, DebugLog& log,
                     const std::string& package_path);

// Makes the package's Template platform and its components' 64-bit bits follow `platform`
// ("Win32", "x64" or "ia64").
void SetComponentBitness(const platform::Platform& seams, DebugLog& log,
                         const std::string& package_path, const std::string& platform);

// Removes the product's values from the installer's temporary-package key.
void CleanTempPackages(platform::Registry& registry, const std::string& product_code);

// Registers the run's folders as the product's sources, for per-user and per-machine
// registrations.
void UpdateProductSourceList(const platform::Platform& seams, DebugLog& log,
                             const std::string& product_code, const std::string& msi_folder,
                             const std::string& data_folder, const std::string& media_path);

// `name` is one of Windows Installer's own property names (compared without regard to case).
bool IsMsiPropertyName(std::string_view name);

}  // namespace qex
