/*
 * Takes a picture of chosen folder trees and registry keys and lists what differs between two such
 * pictures. TakeSnapshot fills one map for files and one for the registry, from path to content,
 * through ReadFolder and ReadKey, which call themselves for what lies below and add to the map
 * they are given. Differences then compares two snapshots map by map. Folder names have to end in
 * a backslash, because file names and the search pattern are appended directly.
 */
#include "tests/e2e/machine_snapshot.h"

#include <fstream>
#include <iterator>

namespace qex::e2e {
namespace {

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() &&
         CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, text.data(),
                        static_cast<int>(prefix.size()), prefix.data(),
                        static_cast<int>(prefix.size())) == CSTR_EQUAL;
}

void ReadFolder(const std::string& folder, const std::vector<std::string>& skipped,
                std::map<std::string, std::string>& files) {
  for (const std::string& skip : skipped) {
    // A plain prefix test: skipping "C:\a\" leaves out that folder and all below it, while "C:\a"
    // would leave out "C:\ab\" too.
    if (StartsWithNoCase(folder, skip)) return;
  }
  files[folder] = "<folder>";
  WIN32_FIND_DATAA data;
  HANDLE search = FindFirstFileA((folder + "*").c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = data.cFileName;
    if (name == "." || name == "..") continue;
    const std::string path = folder + name;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      // Links to other folders are neither entered nor recorded, as following one could lead back
      // up the tree without end.
      if (!(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        ReadFolder(path + "\\", skipped, files);
      }
      continue;
    }
    std::ifstream in(path, std::ios::binary);
    files[path] = in ? std::string{std::istreambuf_iterator<char>(in), {}} : "<unreadable>";
  } while (FindNextFileA(search, &data));
  FindClose(search);
}

void ReadKey(HKEY root, const std::string& name, const std::string& key,
             std::map<std::string, std::string>& registry) {
  HKEY handle = nullptr;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) {
    registry[name + "\\" + key] = "<missing>";
    return;
  }
  registry[name + "\\" + key] = "<key>";
  for (DWORD i = 0;; ++i) {
    char value_name[16384];
    DWORD name_size = sizeof value_name;
    DWORD type = 0;
    DWORD data_size = 0;
    if (RegEnumValueA(handle, i, value_name, &name_size, nullptr, &type, nullptr, &data_size) !=
        ERROR_SUCCESS) {
      break;
    }
    std::string data(data_size, '\0');
    // The first call replaced the capacity with the length of the name, so it is set again before
    // the call that fetches the data.
    name_size = sizeof value_name;
    RegEnumValueA(handle, i, value_name, &name_size, nullptr, &type,
                  reinterpret_cast<BYTE*>(data.data()), &data_size);
    data.resize(data_size);
    // The doubled backslash keeps a value apart from a subkey of the same name. The type is part
    // of the text, so a change of type alone counts as a difference.
    registry[name + "\\" + key + "\\\\" + value_name] = std::to_string(type) + ":" + data;
  }
  std::vector<std::string> subkeys;
  for (DWORD i = 0;; ++i) {
    char subkey[256];
    DWORD size = sizeof subkey;
    if (RegEnumKeyExA(handle, i, subkey, &size, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS) {
      break;
    }
    subkeys.emplace_back(subkey, size);
  }
  RegCloseKey(handle);
  // The names were gathered first so that the handle is closed before going deeper, leaving one
  // key open at a time.
  for (const std::string& subkey : subkeys) ReadKey(root, name, key + "\\" + subkey, registry);
}

std::string RootName(HKEY root) {
  if (root == HKEY_LOCAL_MACHINE) return "HKLM";
  if (root == HKEY_CURRENT_USER) return "HKCU";
  if (root == HKEY_CLASSES_ROOT) return "HKCR";
  return "HKU";
}

void Compare(const std::map<std::string, std::string>& before,
             const std::map<std::string, std::string>& after, std::string& text) {
  // Marks new entries with "+", changed ones with "*" and, in the second loop, vanished ones with
  // "-".
  for (const auto& [path, bytes] : after) {
    const auto old = before.find(path);
    if (old == before.end()) {
      text += "+ " + path + "\n";
    } else if (old->second != bytes) {
      text += "* " + path + "\n";
    }
  }
  for (const auto& [path, bytes] : before) {
    if (!after.contains(path)) text += "- " + path + "\n";
  }
}

}  // namespace

MachineSnapshot TakeSnapshot(const std::vector<std::string>& folders,
                             const std::vector<std::string>& skipped,
                             const std::vector<RegistryRoot>& keys) {
  MachineSnapshot snapshot;
  for (const std::string& folder : folders) ReadFolder(folder, skipped, snapshot.files);
  for (const RegistryRoot& key : keys) {
    ReadKey(key.root, RootName(key.root), key.key, snapshot.registry);
  }
  return snapshot;
}

std::string Differences(const MachineSnapshot& before, const MachineSnapshot& after) {
  std::string text;
  Compare(before.files, after.files, text);
  Compare(before.registry, after.registry, text);
  return text;
}

}  // namespace qex::e2e
