/*
 * Reads facts about the system, the process and its user, and the version resources of files.
 * Functions that some Windows versions lack are looked up at run time, and their absence is
 * answered like a failed call. Failure shows in the return value: an empty string, no value,
 * false, 0 or -1, depending on the method. The version methods work in two steps, loading a file's
 * resource as raw bytes and then querying a value inside them.
 */
#include "platform/win32/win32_system_info.h"

#include <objbase.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/win32/buffer_text.h"
#include "platform/win32/handle.h"
#include "platform/win32/system_function.h"

namespace platform {

bool Win32SystemInfo::IsWow64() {
  using IsWow64Process = BOOL(WINAPI*)(HANDLE, PBOOL);
  auto is_wow64_process = SystemFunction<IsWow64Process>("kernel32.dll", "IsWow64Process");
  BOOL wow64 = FALSE;
  // True needs the function to exist, the call to succeed and the flag to be set; a system without
  // the function counts as not being WOW64.
  return is_wow64_process != nullptr && is_wow64_process(GetCurrentProcess(), &wow64) && wow64;
}

// The top bit of GetVersion is clear on the NT family and set on the Windows 95 line.
bool Win32SystemInfo::IsWindowsNT() { return (GetVersion() & 0x80000000u) == 0; }

OsVersion Win32SystemInfo::Version() {
  OSVERSIONINFOA info{};
  // The size tells the call which structure it is given, and without it the call fails.
  info.dwOSVersionInfoSize = sizeof info;
  // From Windows 8.1 on, the version reported depends on what the program's manifest declares
  // support for.
  if (!GetVersionExA(&info)) return OsVersion{};
  return OsVersion{static_cast<int>(info.dwMajorVersion), static_cast<int>(info.dwMinorVersion),
                   info.dwBuildNumber, std::string(info.szCSDVersion)};
}

int Win32SystemInfo::ScreenDpi() {
  HDC screen = GetDC(nullptr);
  // No real resolution is negative, so -1 marks the failure. At normal scaling the answer is 96.
  if (screen == nullptr) return -1;
  int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi;
}

std::string Win32SystemInfo::SystemWow64Folder() {
  using GetSystemWow64Directory = UINT(WINAPI*)(LPSTR, UINT);
  auto get_folder =
      SystemFunction<GetSystemWow64Directory>("kernel32.dll", "GetSystemWow64DirectoryA");
  if (get_folder == nullptr) return std::string();
  char folder[MAX_PATH + 1] = {};
  UINT length = get_folder(folder, MAX_PATH + 1);
  // On success the length leaves out the terminator, 19 for C:\Windows\SysWOW64. A buffer that is
  // too small gives the size needed instead, which is above MAX_PATH, and 0 means failure, as on a
  // 32-bit system.
  return length >= 1 && length <= MAX_PATH ? BufferText(folder, length, sizeof folder)
                                           : std::string();
}

std::optional<int> Win32SystemInfo::ProductType() {
  OSVERSIONINFOEXA info{};
  // The extended structure begins with the fields of the plain one, so the same call fills both;
  // this size asks for the longer form.
  info.dwOSVersionInfoSize = sizeof info;
  if (!GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&info))) return std::nullopt;
  return info.wProductType;
}

std::optional<int> Win32SystemInfo::NativeProcessorArchitecture() {
  using GetNativeSystemInfo = void(WINAPI*)(LPSYSTEM_INFO);
  // Under WOW64 the ordinary GetSystemInfo describes the emulated processor, while this one
  // describes the real machine.
  auto get_info = SystemFunction<GetNativeSystemInfo>("kernel32.dll", "GetNativeSystemInfo");
  if (get_info == nullptr) return std::nullopt;
  SYSTEM_INFO info{};
  get_info(&info);
  return info.wProcessorArchitecture;
}

std::optional<bool> Win32SystemInfo::DwmCompositionEnabled() {
  using IsCompositionEnabled = HRESULT(WINAPI*)(BOOL*);
  auto is_enabled = dwmapi_.Get<IsCompositionEnabled>("DwmIsCompositionEnabled");
  BOOL enabled = FALSE;
  // No value means that the state is unknown, which callers can tell apart from composition being
  // off.
  if (is_enabled == nullptr || FAILED(is_enabled(&enabled))) return std::nullopt;
  return enabled != FALSE;
}

std::optional<Guid> Win32SystemInfo::CreateGuid() {
  GUID guid;
  if (FAILED(CoCreateGuid(&guid))) return std::nullopt;
  Guid result{guid.Data1, guid.Data2, guid.Data3, {}};
  std::memcpy(result.data4, guid.Data4, sizeof result.data4);
  return result;
}

std::optional<std::string> Win32SystemInfo::ExpandEnvironmentText(std::string_view text,
                                                                  size_t max_bytes) {
  // A string_view need not end in a zero, which the call relies on, so the text is copied first.
  const std::string source(text);
  std::vector<char> buffer(max_bytes);
  const DWORD length =
      ExpandEnvironmentStringsA(source.c_str(), buffer.data(), static_cast<DWORD>(max_bytes));
  // The length counts the terminator and is the size needed when the buffer is too small. With
  // max_bytes at 10, a result of 9 characters gives 10 and passes; one of 10 characters gives 11
  // and is refused.
  if (length == 0 || length > max_bytes) return std::nullopt;
  return std::string(buffer.data());
}

std::vector<std::string> Win32SystemInfo::EnvironmentBlock() {
  std::vector<std::string> block;
  LPCH strings = GetEnvironmentStringsA();
  if (strings == nullptr) return block;
  // The block is a run of zero-terminated strings closed by an empty one. For A=1 followed by B=2,
  // each step moves 3 + 1 bytes, and the third entry is the empty one that ends the loop.
  for (const char* entry = strings; *entry != '\0'; entry += std::strlen(entry) + 1) {
    block.emplace_back(entry);
  }
  FreeEnvironmentStringsA(strings);
  return block;
}

std::string Win32SystemInfo::ComputerName() {
  // A NetBIOS computer name has at most 15 characters, plus the terminator.
  char name[16] = {};
  DWORD size = sizeof name;
  if (!GetComputerNameA(name, &size)) return std::string();
  return BufferText(name, size, sizeof name);
}

std::string Win32SystemInfo::TokenAccountPart(bool user_part) {
  HANDLE raw = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &raw)) return std::string();
  Handle token(raw);
  DWORD size = 0;
  // This call is expected to fail: it is made for the size it reports, which depends on the length
  // of the user's SID.
  GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
  if (size == 0) return std::string();
  std::vector<unsigned char> buffer(size);
  if (!GetTokenInformation(token.get(), TokenUser, buffer.data(), size, &size)) {
    return std::string();
  }
  // The SID lies inside the buffer, which must stay alive until the lookups are done.
  PSID sid = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
  DWORD name_size = 0;
  DWORD domain_size = 0;
  SID_NAME_USE use;
  // Again a call for the sizes alone, this time counting the terminators.
  LookupAccountSidA(nullptr, sid, nullptr, &name_size, nullptr, &domain_size, &use);
  if (name_size == 0 || domain_size == 0) return std::string();
  std::string name(name_size, '\0');
  std::string domain(domain_size, '\0');
  if (!LookupAccountSidA(nullptr, sid, name.data(), &name_size, domain.data(), &domain_size,
                         &use)) {
    return std::string();
  }
  const std::string& part = user_part ? name : domain;
  // The strings were sized with room for the terminator, so the text is cut at it: the account
  // name user needs 5 bytes and comes back as 4 characters.
  return std::string(part.c_str());
}

std::string Win32SystemInfo::UserName() {
  char name[261] = {};
  DWORD size = sizeof name;
  if (!GetUserNameA(name, &size)) return std::string();
  // GetUserNameA counts the terminator in the size it returns, so the text is taken up to the zero
  // and not by that size.
  return std::string(name);
}

std::optional<bool> Win32SystemInfo::TokenElevated() {
  HANDLE raw = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &raw)) return std::nullopt;
  Handle token(raw);
  TOKEN_ELEVATION elevation{};
  DWORD size = 0;
  if (!GetTokenInformation(token.get(), TokenElevation, &elevation, sizeof elevation, &size)) {
    return std::nullopt;
  }
  return elevation.TokenIsElevated != 0;
}

bool Win32SystemInfo::TokenHasBuiltinGroup(uint32_t rid) {
  HANDLE raw = nullptr;
  // A thread that impersonates someone has its own token, which comes first; without one the
  // process token is used. TRUE opens it with the rights of the process and not of the
  // impersonated user.
  if (!OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, &raw) &&
      !OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &raw)) {
    return false;
  }
  Handle token(raw);
  constexpr DWORD kGroupsBufferSize = 102400;
  std::vector<unsigned char> buffer(kGroupsBufferSize);
  DWORD size = 0;
  // One call with a fixed buffer and no query for the size: a group list that does not fit makes
  // the call fail, and the answer is then false.
  if (!GetTokenInformation(token.get(), TokenGroups, buffer.data(), kGroupsBufferSize, &size)) {
    return false;
  }
  SID_IDENTIFIER_AUTHORITY nt_authority = SECURITY_NT_AUTHORITY;
  PSID group = nullptr;
  // Builds the SID S-1-5-32-rid, so a rid of 544 stands for the Administrators group.
  if (!AllocateAndInitializeSid(&nt_authority, 2, SECURITY_BUILTIN_DOMAIN_RID, rid, 0, 0, 0, 0, 0,
                                0, &group)) {
    return false;
  }
  const auto* groups = reinterpret_cast<const TOKEN_GROUPS*>(buffer.data());
  bool member = false;
  for (DWORD i = 0; i < groups->GroupCount && !member; ++i) {
    // Membership means being listed in the token; the attributes of the entry are not considered.
    member = EqualSid(groups->Groups[i].Sid, group) != FALSE;
  }
  FreeSid(group);
  return member;
}

std::string Win32SystemInfo::SystemFolder() {
  char folder[MAX_PATH + 1] = {};
  UINT length = GetSystemDirectoryA(folder, MAX_PATH + 1);
  return length >= 1 && length <= MAX_PATH ? BufferText(folder, length, sizeof folder)
                                           : std::string();
}

std::string Win32SystemInfo::VersionResource(const std::string& file) {
  using GetSize = DWORD(WINAPI*)(LPCSTR, LPDWORD);
  using GetInfo = BOOL(WINAPI*)(LPCSTR, DWORD, DWORD, LPVOID);
  auto get_size = version_.Get<GetSize>("GetFileVersionInfoSizeA");
  auto get_info = version_.Get<GetInfo>("GetFileVersionInfoA");
  if (get_size == nullptr || get_info == nullptr) return std::string();
  DWORD handle = 0;
  const DWORD size = get_size(file.c_str(), &handle);
  if (size == 0) return std::string();
  // The string serves as a byte buffer, zeros included, and is not text.
  std::string resource(size, '\0');
  if (!get_info(file.c_str(), 0, size, resource.data())) return std::string();
  return resource;
}

// The pointer returned leads into the resource's bytes, so it is valid only while that string
// lives unchanged. On failure it is null and the length must not be relied on.
const void* Win32SystemInfo::QueryVersionValue(const std::string& resource, const char* block,
                                               UINT& length) {
  using QueryValue = BOOL(WINAPI*)(LPCVOID, LPCSTR, LPVOID*, PUINT);
  auto query = version_.Get<QueryValue>("VerQueryValueA");
  void* value = nullptr;
  length = 0;
  if (query == nullptr || resource.empty() || !query(resource.data(), block, &value, &length)) {
    return nullptr;
  }
  return value;
}

std::optional<uint32_t> Win32SystemInfo::FirstTranslation(const std::string& file) {
  const std::string resource = VersionResource(file);
  UINT length = 0;
  const void* value = QueryVersionValue(resource, "\\VarFileInfo\\Translation", length);
  if (value == nullptr || length < sizeof(DWORD)) return std::nullopt;
  DWORD entry = 0;
  // The entry is two 16-bit words, language first. Read as one little-endian number, language
  // 0x0409 with code page 0x04B0 gives 0x04B00409. Copying avoids any demand on the alignment of
  // the bytes.
  std::memcpy(&entry, value, sizeof entry);
  return entry;
}

std::string Win32SystemInfo::LanguageName(uint32_t language_id) {
  char name[260] = {};
  const DWORD length = VerLanguageNameA(language_id, name, sizeof name);
  return BufferText(name, length, sizeof name);
}

std::optional<FileVersionWords> Win32SystemInfo::FileVersion(const std::string& file) {
  const std::string resource = VersionResource(file);
  UINT length = 0;
  // A single backslash names the root block, which holds the fixed version numbers.
  const void* value = QueryVersionValue(resource, "\\", length);
  if (value == nullptr || length < sizeof(VS_FIXEDFILEINFO)) return std::nullopt;
  VS_FIXEDFILEINFO info{};
  std::memcpy(&info, value, sizeof info);
  return FileVersionWords{info.dwFileVersionMS, info.dwFileVersionLS};
}

int Win32SystemInfo::DisplayBitsPerPixel() {
  HDC display = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  if (display == nullptr) return 0;
  const int bits = GetDeviceCaps(display, BITSPIXEL);
  // This context was created and not borrowed, so it is deleted, unlike the one in ScreenDpi,
  // which is released.
  DeleteDC(display);
  return bits;
}

MemoryStatus Win32SystemInfo::Memory() {
  MEMORYSTATUS status{};
  status.dwLength = sizeof status;
  // The call returns nothing, so there is no failure to check for.
  GlobalMemoryStatus(&status);
  return MemoryStatus{status.dwTotalPhys,     status.dwAvailPhys,    status.dwTotalPageFile,
                      status.dwAvailPageFile, status.dwTotalVirtual, status.dwAvailVirtual};
}

int Win32SystemInfo::SystemMetric(int index) { return GetSystemMetrics(index); }

std::string Win32SystemInfo::SystemErrorMessage(uint32_t code) {
  char* buffer = nullptr;
  // With the allocate flag the call stores the address of its own buffer in the pointer, hence the
  // cast, and the buffer must go back through LocalFree. Inserts such as %1 stay in the text,
  // since no arguments are given for them.
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
  std::string text = BufferText(buffer, length, length);
  if (buffer != nullptr) LocalFree(buffer);
  // System messages usually end in a line break, which would disturb a text they are put into.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
    text.pop_back();
  }
  return text;
}

}  // namespace platform
