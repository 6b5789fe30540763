/*
 * Answers where Windows keeps its folders, as ANSI or UTF-16 text, from the shell, from the
 * registry and from the system directory calls. Functions that an old shell may lack are looked up
 * at run time, so a missing one gives no value and does not keep the program from starting. Most
 * calls report failure as no value, while the Windows and system folders come back as an empty
 * string.
 */
#include "platform/win32/win32_shell_folders.h"

#include <shlobj.h>
#include <windows.h>

#include <vector>

#include "platform/win32/buffer_text.h"
#include "platform/win32/system_function.h"
#include "platform/win32/wide_text.h"

namespace platform {
namespace {

// The engine's wide-API buffer: 16,704 characters.
constexpr size_t kWideBufferChars = 16704;

using GetFolderPathA = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPSTR);
using GetFolderPathW = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPWSTR);
using GetPathFromIdListW = BOOL(WINAPI*)(PCIDLIST_ABSOLUTE, LPWSTR);

// Takes the text up to the first zero; the buffers arrive zero-filled, so the unused rest is
// dropped.
std::u16string FromBuffer(const std::vector<wchar_t>& buffer) {
  return AsUtf16(std::wstring(buffer.data()));
}

}  // namespace

// The shell the program imports answers for the folders itself on Windows 2000 and later;
// shfolder.dll, which only passes the call on there, is loaded where it does not. No window
// owns the call: the desktop window would start the desktop in a run that shows nothing.
template <typename Function>
Function Win32ShellFolders::FolderFunction(const char* name) {
  // Null comes back when neither library has the function, and the callers check for it.
  if (auto own = SystemFunction<Function>("shell32.dll", name)) return own;
  return shfolder_.Get<Function>(name);
}

std::optional<std::string> Win32ShellFolders::FolderPath(int csidl) {
  auto get_folder_path = FolderFunction<GetFolderPathA>("SHGetFolderPathA");
  if (get_folder_path == nullptr) return std::nullopt;
  // Zero-filled and one longer than the shell's limit, so the text stays terminated.
  char path[MAX_PATH + 1] = {};
  HRESULT result = get_folder_path(nullptr, csidl, nullptr, 0, path);
  // Only S_OK counts. S_FALSE, for a known folder that does not exist, is a success code too, and
  // a FAILED test would let it through.
  if (result != S_OK) return std::nullopt;
  return std::string(path);
}

std::optional<std::u16string> Win32ShellFolders::FolderPathWide(int csidl) {
  auto get_folder_path = FolderFunction<GetFolderPathW>("SHGetFolderPathW");
  if (get_folder_path == nullptr) return std::nullopt;
  // At two bytes a character this is about 33 KB, kept on the heap.
  std::vector<wchar_t> path(kWideBufferChars);
  if (get_folder_path(nullptr, csidl, nullptr, 0, path.data()) != S_OK) return std::nullopt;
  return FromBuffer(path);
}

std::optional<std::string> Win32ShellFolders::PathFromIdList(ItemIdList list) {
  char path[MAX_PATH + 1] = {};
  // The list stays the caller's. Items that are not part of the file system, such as Control
  // Panel, have no path and give no value.
  if (list == nullptr || !SHGetPathFromIDListA(static_cast<PCIDLIST_ABSOLUTE>(list), path)) {
    return std::nullopt;
  }
  return std::string(path);
}

std::optional<std::u16string> Win32ShellFolders::PathFromIdListWide(ItemIdList list) {
  auto get_path = SystemFunction<GetPathFromIdListW>("shell32.dll", "SHGetPathFromIDListW");
  if (get_path == nullptr || list == nullptr) return std::nullopt;
  std::vector<wchar_t> path(kWideBufferChars);
  if (!get_path(static_cast<PCIDLIST_ABSOLUTE>(list), path.data())) return std::nullopt;
  return FromBuffer(path);
}

std::optional<std::string> Win32ShellFolders::CurrentVersionFolder(const std::string& value_name,
                                                                   uint32_t registry_view) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", 0,
                    KEY_QUERY_VALUE | registry_view, &key) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  DWORD type = 0;
  DWORD size = 0;
  std::string value;
  // The first call brings only type and size, so a value that is not text is never read.
  LONG result = RegQueryValueExA(key, value_name.c_str(), nullptr, &type, nullptr, &size);
  if (result == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ)) {
    value.resize(size);
    result = RegQueryValueExA(key, value_name.c_str(), nullptr, &type,
                              reinterpret_cast<BYTE*>(value.data()), &size);
  }
  // Closed before the results are judged, so that each return below leaves no handle open.
  RegCloseKey(key);
  // The type is tested again for two reasons: a number value skips the read with `result` still at
  // success, and the value can change between the two calls.
  if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return std::nullopt;
  // A REG_EXPAND_SZ text is returned with names such as %SystemDrive% still in it.
  return BufferText(value.data(), size, value.size());
}

std::string Win32ShellFolders::WindowsFolder() {
  char folder[MAX_PATH + 1] = {};
  UINT length = GetWindowsDirectoryA(folder, sizeof folder);
  // Windows returns 0 on failure, the length without terminator on success, and the needed size
  // when the buffer is too small. A folder of 270 characters would give 271, above the 260 allowed
  // here, and so an empty string.
  return length > 0 && length <= MAX_PATH ? BufferText(folder, length, sizeof folder)
                                          : std::string();
}

std::string Win32ShellFolders::SystemFolder() {
  char folder[MAX_PATH + 1] = {};
  UINT length = GetSystemDirectoryA(folder, sizeof folder);
  return length > 0 && length <= MAX_PATH ? BufferText(folder, length, sizeof folder)
                                          : std::string();
}

std::optional<std::string> Win32ShellFolders::SpecialFolderLocationPath(int csidl) {
  PIDLIST_ABSOLUTE list = nullptr;
  // A success code with no list is treated as a failure, so the path call below gets a real list.
  if (FAILED(SHGetSpecialFolderLocation(GetDesktopWindow(), csidl, &list)) || list == nullptr) {
    return std::nullopt;
  }
  char path[MAX_PATH + 1] = {};
  const BOOL found = SHGetPathFromIDListA(list, path);
  // The shell allocated the list for this call. It is freed before `found` is tested, so both
  // outcomes release it.
  CoTaskMemFree(list);
  if (!found) return std::nullopt;
  return std::string(path);
}

}  // namespace platform
