/*
 * Edits the installer's registry data around a run: it deletes a product's values from the
 * TempPackages key and enters the run's folders in the product's source lists. Keys are opened but
 * not created, so a registration that does not exist is passed over. UpdateProductSourceList turns
 * the product code into its packed form and has WriteSourceList treat the per-user and the
 * classes-root registration alike.
 */
#include <charconv>
#include <memory>
#include <optional>

#include "platform/registry.h"
#include "setup/debug_log/debug_log.h"
#include "setup/installer/edits/package_edits.h"
#include "setup/system/guid_text.h"
#include "setup/system/registry_data.h"
#include "setup/text/text.h"

namespace qex {
namespace {

// KEY_ALL_ACCESS less KEY_CREATE_LINK: the keys are opened, never created.
constexpr uint32_t kKeyAllAccess = 0x2001F;

// Gives nullptr for a missing key and for every other failure to open it; the callers then skip
// what they would have done there.
std::unique_ptr<platform::RegistryKey> OpenKey(platform::Registry& registry, platform::RootKey root,
                                               const std::string& path) {
  std::unique_ptr<platform::RegistryKey> key;
  if (registry.OpenKey(root, path, kKeyAllAccess, key) != platform::kErrorSuccess) {
    return nullptr;
  }
  return key;
}

// Takes the names by index until the first error, which also marks the end. Callers get a copy, so
// they can delete or add values without shifting an enumeration in progress.
std::vector<std::string> ValueNames(platform::RegistryKey& key) {
  std::vector<std::string> names;
  std::string name;
  while (key.ValueNameAt(static_cast<uint32_t>(names.size()), name) == platform::kErrorSuccess) {
    names.push_back(name);
  }
  return names;
}

// Gives nullopt when the value cannot be read, which callers tell apart from an empty text. The
// value's type is not checked.
std::optional<std::string> ReadText(platform::RegistryKey& key, const std::string& name) {
  platform::RegistryValue value;
  if (key.QueryValue(name, value) != platform::kErrorSuccess) return std::nullopt;
  return WithoutTerminatingNul(value.data);
}

// Writes a text value: expandable on Windows NT, plain on Windows 9x. A failure is logged.
void WriteText(platform::SystemInfo& info, DebugLog& log, platform::RegistryKey& key,
               const std::string& path, const std::string& name, const std::string& text) {
  const uint32_t type = info.IsWindowsNT() ? platform::kRegExpandSz : platform::kRegSz;
  // Registry texts are stored with their terminating nul, so it is added to the data here;
  // ReadText takes it off again.
  const uint32_t error = key.SetValue(name, type, text + std::string(1, '\0'));
  if (error != platform::kErrorSuccess) {
    log.Write("Writing " + path + "\\" + name + " failed with error " + std::to_string(error));
  }
}

// The next free number among the integer-named values: one more than the largest (1 for none).
int NextNetSource(platform::RegistryKey& key) {
  int largest = 0;
  for (const std::string& name : ValueNames(key)) {
    int number = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    // The whole name must be a number that fits an int. With the names "1", "3" and "x9" the
    // largest is 3 and the result 4: gaps are not filled.
    if (error == std::errc() && end == name.data() + name.size() && number > largest) {
      largest = number;
    }
  }
  return largest + 1;
}

// Each of the three keys is opened separately, so a missing one does not keep the others from
// being written.
void WriteSourceList(const platform::Platform& seams, DebugLog& log, platform::RootKey root,
                     const std::string& product_key, const std::string& msi_folder,
                     const std::string& data_folder, const std::string& media_path) {
  const std::string source_list = product_key + "\\SourceList";
  if (auto key = OpenKey(*seams.registry, root, source_list)) {
    const std::string old = ReadText(*key, "LastUsedSource").value_or("");
    const size_t semicolon = old.rfind(';');
    // Keeps what stands up to the last semicolon and replaces only the path: "n;1;D:\old\" becomes
    // "n;1;" plus the new folder. Without a semicolon the whole text is replaced.
    const std::string kept = semicolon == std::string::npos ? "" : old.substr(0, semicolon + 1);
    WriteText(*seams.system_info, log, *key, source_list, "LastUsedSource", kept + msi_folder);
  }
  const std::string media = source_list + "\\Media";
  if (auto key = OpenKey(*seams.registry, root, media)) {
    // Only an existing MediaPackage is replaced; none is added to a registration that lacks it.
    if (ReadText(*key, "MediaPackage"))
      WriteText(*seams.system_info, log, *key, media, "MediaPackage", media_path);
  }
  const std::string net = source_list + "\\Net";
  if (auto key = OpenKey(*seams.registry, root, net)) {
    // Read once, before the first write, so that the two folders get consecutive numbers.
    const int next = NextNetSource(*key);
    WriteText(*seams.system_info, log, *key, net, std::to_string(next), msi_folder);
    WriteText(*seams.system_info, log, *key, net, std::to_string(next + 1), data_folder);
  }
}

}  // namespace

void CleanTempPackages(platform::Registry& registry, const std::string& product_code) {
  auto key = OpenKey(registry, platform::RootKey::kLocalMachine,
                     "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer\\TempPackages");
  if (key == nullptr) return;
  // The search below is case-sensitive, so a code given in lower case is raised to match names
  // that hold it in upper case.
  const std::string code = AsciiUpperCase(product_code);
  // Every name contains the empty text: without a code nothing is the product's.
  if (code.empty()) return;
  const std::vector<std::string> names = ValueNames(*key);
  for (auto name = names.rbegin(); name != names.rend(); ++name) {
    if (name->find(code) != std::string::npos) key->DeleteValue(*name);
  }
}

void UpdateProductSourceList(const platform::Platform& seams, DebugLog& log,
                             const std::string& product_code, const std::string& msi_folder,
                             const std::string& data_folder, const std::string& media_path) {
  // The registration keys are named by the packed code: {12345678-ABCD-EF01-2345-6789ABCDEF01}
  // becomes 87654321DCBA10FE32547698BADCFE10. An empty result must stop here, or the paths below
  // would name the Products key itself.
  const std::string packed = GuidToPackedGuid(product_code);
  if (packed.empty()) {
    log.Write("No source list for the product code " + product_code);
    return;
  }
  WriteSourceList(seams, log, platform::RootKey::kCurrentUser,
                  "SOFTWARE\\Microsoft\\Installer\\Products\\" + packed, msi_folder, data_folder,
                  media_path);
  WriteSourceList(seams, log, platform::RootKey::kClassesRoot, "Installer\\Products\\" + packed,
                  msi_folder, data_folder, media_path);
}

}  // namespace qex
