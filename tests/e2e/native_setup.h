#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "tests/e2e/machine_snapshot.h"
#include "tests/e2e/setup_folder.h"

namespace qex::e2e {

// Setups that install through the native engine, and what the tests read back from the prefix.

inline constexpr char kNativePackageCode[] = "{E2E0CAFE-2222-3333-4444-777777777777}";
inline constexpr char kNativeProductCode[] = "{E2E0CAFE-2222-3333-4444-555555555555}";
inline constexpr char kUninstallKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// A setup source whose install statements go before Apply Changes (all queued for it); a run with
// REMOVE=TRUE takes the installation away. Ends with exit code 0 when Apply Changes completed.
// `native_lists` is the source's header file list ("[native]" lines), if any.
std::string NativeSource(const std::string& install_statements,
                         const std::string& native_lists = "");

// The head of a setup source that installs the installer test's package (msi_product.wxs)
// through Windows Installer: a run with REMOVE=TRUE removes it; otherwise the statements that
// follow run, up to the caller's End.
std::string MsiSourceHead();

// A statement that installs the files of a header list.
std::string WithHeader(const std::string& statement, const std::string& header);

// Writes a file of the setup's data folder (made with its subfolders), where the install
// statements take their files from.
void AddDataFile(const SetupFolder& setup, const std::string& relative_path,
                 const std::string& bytes);

// The files of drive C: but Windows' own and the temporary folders (where the tests' setups lie
// and run) and the setup program's own folder, and the keys that a native installation touches
// plus `keys`.
MachineSnapshot NativeMachine(const std::vector<RegistryRoot>& keys = {});

// A registry value as the prefix holds it: its type and bytes; type REG_NONE with no bytes when
// it is missing.
struct RegistryValue {
  DWORD type = REG_NONE;
  std::string bytes;
  bool operator==(const RegistryValue&) const = default;
};
RegistryValue ReadValue(HKEY root, const std::string& key, const std::string& name);
void WriteValue(HKEY root, const std::string& key, const std::string& name,
                const RegistryValue& value);
// A string value's text; "<none>" when there is no string value.
std::string ReadText(HKEY root, const std::string& key, const std::string& name);

// A file's bytes; "(missing)" when it cannot be read.
std::string FileBytes(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
bool Exists(const std::string& path);
// Deletes a folder with everything in it.
void RemoveTree(const std::string& folder);

std::string CommonAppData();

// What a shortcut holds, read through the shell's link object.
struct Shortcut {
  std::string target;
  std::string arguments;
  std::string description;
  std::string folder;
};
Shortcut ReadShortcut(const std::string& link);

}  // namespace qex::e2e
