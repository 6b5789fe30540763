/*
 * Builds script text for the end-to-end tests and reads back what a run left in the registry, in
 * files and in shortcuts. The readers report a missing item as a value, such as REG_NONE,
 * "(missing)" or empty fields, so it surfaces as a mismatch in the test's own expectation.
 * NativeMachine decides which changes a before-and-after comparison can see at all.
 */
#include "tests/e2e/native_setup.h"

#include <objbase.h>
#include <shlobj.h>

#include <fstream>
#include <sstream>

#include "platform/win32/testing/win32_test_support.h"

namespace qex::e2e {
namespace {

std::string TempRoot() {
  char temp[MAX_PATH];
  // The call fills the buffer before the constructor reads it, and returns the length without the
  // terminator.
  return std::string(temp, GetTempPathA(MAX_PATH, temp));
}

}  // namespace

std::string NativeSource(const std::string& install_statements, const std::string& native_lists) {
  // These two codes must stay equal to kNativeProductCode and kNativePackageCode, from which the
  // tests build cache paths and registry keys.
  std::string source = R"([product]
code = {E2E0CAFE-2222-3333-4444-555555555555}
title = E2E Native
publisher = Ostwick
version = 2.5
package code = {E2E0CAFE-2222-3333-4444-777777777777}
language = English

)";
  if (!native_lists.empty()) source += "[native]\n" + native_lists + "\n";
  // The caller's statements land in the Else branch, so a REMOVE=TRUE run skips them and only
  // applies the removal. They must end with a line break, because Apply Changes is appended
  // directly. Either branch sets RESULT, and anything but COMPLETE ends with exit code 1.
  return source + R"([statements]
Set Variable
  |NATIVE_ENGINE
  |TRUE
Set Variable
  |DELAYUNTIL_APPLYCHANGES
  |TRUE
Set Variable
  |ALLUSERS
  |TRUE
If
  |REMOVE
  |4
  |TRUE
  |
Apply Changes
  |
  |RESULT
  |FALSE
  |TRUE
Else
)" + install_statements +
         R"(Apply Changes
  |
  |RESULT
  |TRUE
  |FALSE
End
If
  |RESULT
  |0
  |COMPLETE
  |
Terminate with Exit Code
  |0
End
Terminate with Exit Code
  |1
)";
}

std::string WithHeader(const std::string& statement, const std::string& header) {
  // The header line goes right after the statement's name, so the name needs its line break:
  // without one, npos + 1 wraps to 0 and the header would come first.
  const size_t line_end = statement.find('\n') + 1;
  return statement.substr(0, line_end) + "  header = " + header + "\n" + statement.substr(line_end);
}

void AddDataFile(const SetupFolder& setup, const std::string& relative_path,
                 const std::string& bytes) {
  const std::string path = setup.path() + "data\\" + relative_path;
  // The search starts behind the drive's "C:\" and makes parents before children: for
  // C:\t\data\sub\a.txt it makes C:\t, C:\t\data and C:\t\data\sub. Folders that already exist
  // just make the call fail, which is ignored.
  for (size_t slash = path.find('\\', 3); slash != std::string::npos;
       slash = path.find('\\', slash + 1)) {
    CreateDirectoryA(path.substr(0, slash).c_str(), nullptr);
  }
  WriteFile(path, bytes);
}

MachineSnapshot NativeMachine(const std::vector<RegistryRoot>& keys) {
  std::vector<RegistryRoot> all = {
      {HKEY_LOCAL_MACHINE, kUninstallKey},       {HKEY_CURRENT_USER, kUninstallKey},
      {HKEY_LOCAL_MACHINE, "SOFTWARE\\Brannic"}, {HKEY_CURRENT_USER, "Software\\Brannic"},
      {HKEY_CURRENT_USER, "Software\\Ostwick"},  {HKEY_LOCAL_MACHINE, "SOFTWARE\\Ostwick"}};
  all.insert(all.end(), keys.begin(), keys.end());
  // Every start of the setup program makes its maker's folder in the user's local application
  // data (no installation's change): it stays.
  char local[MAX_PATH];
  const DWORD length = GetEnvironmentVariableA("LOCALAPPDATA", local, MAX_PATH);
  const std::string own_folder = std::string(local, length) + "\\Ostwick\\";
  // The URL cache is written by every program that downloads in this prefix, also by the test
  // programs running beside this one.
  const std::string url_cache = std::string(local, length) + "\\Microsoft\\Windows\\INetCache\\";
  // Changes below the excluded folders go unnoticed, so a test must check those itself.
  return TakeSnapshot({"C:\\"}, {"C:\\windows\\", TempRoot(), own_folder, url_cache}, all);
}

RegistryValue ReadValue(HKEY root, const std::string& key, const std::string& name) {
  RegistryValue value;
  DWORD size = 0;
  // The first call only asks for the size. RRF_NOEXPAND keeps text such as %SystemRoot% as stored,
  // which the comparisons rely on.
  if (RegGetValueA(root, key.c_str(), name.c_str(), RRF_RT_ANY | RRF_NOEXPAND, &value.type, nullptr,
                   &size) != ERROR_SUCCESS) {
    return {};
  }
  value.bytes.resize(size);
  if (RegGetValueA(root, key.c_str(), name.c_str(), RRF_RT_ANY | RRF_NOEXPAND, &value.type,
                   value.bytes.data(), &size) != ERROR_SUCCESS) {
    return {};
  }
  // The second call reports the bytes really written, which can be fewer than the size first
  // announced.
  value.bytes.resize(size);
  return value;
}

void WriteValue(HKEY root, const std::string& key, const std::string& name,
                const RegistryValue& value) {
  // Makes the key if it is missing. The bytes go in unchanged, so string values must bring their
  // own terminators.
  RegSetKeyValueA(root, key.c_str(), name.c_str(), value.type, value.bytes.data(),
                  static_cast<DWORD>(value.bytes.size()));
}

std::string ReadText(HKEY root, const std::string& key, const std::string& name) {
  const RegistryValue value = ReadValue(root, key, name);
  // Numbers, lists and binary values also count as having no text.
  if (value.type != REG_SZ && value.type != REG_EXPAND_SZ) return "<none>";
  return value.bytes.substr(0, value.bytes.find('\0'));
}

std::string MsiSourceHead() {
  // The text stops inside the open Else: the caller adds its install statements, their Apply
  // Changes, the End and the exit code.
  return R"([product]
code = {E2E0CAFE-5555-6666-7777-555555555555}
title = E2E Msi
publisher = Ostwick
version = 3.1
package code = {E2E0CAFE-5555-6666-7777-999999999999}
language = English

[statements]
Set Variable
  |ALLUSERS
  |TRUE
If
  |REMOVE
  |4
  |TRUE
  |
Apply Changes
  |
  |RESULT
  |FALSE
  |TRUE
Else
)";
}

std::string FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  // An empty file gives an empty string, so the two cases stay distinct.
  if (!file) return "(missing)";
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  // Binary mode keeps line breaks as given. The folder must exist already, which is why
  // AddDataFile makes it first.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool Exists(const std::string& path) {
  // True for folders as well as files.
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void RemoveTree(const std::string& folder) { platform::RemoveFolderTree(folder); }

std::string CommonAppData() {
  char folder[MAX_PATH];
  DWORD length = GetEnvironmentVariableA("ProgramData", folder, MAX_PATH);
  return std::string(folder, length) + "\\";
}

Shortcut ReadShortcut(const std::string& link) {
  Shortcut shortcut;
  // Paired with CoUninitialize below, which must come after both interfaces are released.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  IShellLinkA* shell_link = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                 reinterpret_cast<void**>(&shell_link)))) {
    IPersistFile* file = nullptr;
    if (SUCCEEDED(shell_link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
      // Widens character by character, which suits ASCII paths only.
      const std::wstring wide(link.begin(), link.end());
      if (SUCCEEDED(file->Load(wide.c_str(), STGM_READ))) {
        char text[MAX_PATH * 2] = "";
        // SLGP_RAWPATH returns the target as stored, with environment variables unexpanded. The
        // buffer is reused, so each text is copied out before the next call.
        shell_link->GetPath(text, sizeof text, nullptr, SLGP_RAWPATH);
        shortcut.target = text;
        shell_link->GetArguments(text, sizeof text);
        shortcut.arguments = text;
        shell_link->GetDescription(text, sizeof text);
        shortcut.description = text;
        shell_link->GetWorkingDirectory(text, sizeof text);
        shortcut.folder = text;
      }
      file->Release();
    }
    shell_link->Release();
  }
  CoUninitialize();
  return shortcut;
}

}  // namespace qex::e2e
