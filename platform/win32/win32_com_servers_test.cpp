/*
 * Registers and unregisters a real test library and confirms the effect through the registry key
 * it writes, then checks that unusable libraries are refused. Type library registration is not
 * covered here.
 */
#include "platform/win32/win32_com_servers.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace platform {
namespace {

std::string BesideThisTest(const std::string& name) {
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path, length);
  // The + 1 keeps the backslash: "C:\\t\\run.exe" and "a.dll" give "C:\\t\\a.dll".
  return folder.substr(0, folder.find_last_of('\\') + 1) + name;
}

bool TestServerKeyExists() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\QexTestComServer", 0, KEY_READ, &key) !=
      ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(key);
  return true;
}

// The project's test library writes its key on registration and removes it again; the key is
// checked here, outside the library.
TEST(Win32ComServersTest, RegistersAndUnregistersALibrary) {
  Win32ComServers servers;
  const std::string library = BesideThisTest("test_com_server.dll");
  ASSERT_TRUE(servers.CallServerRegistration(library, true)) << library;
  EXPECT_TRUE(TestServerKeyExists());
  // Unregistering also removes the key, so the next run starts without it.
  ASSERT_TRUE(servers.CallServerRegistration(library, false));
  EXPECT_FALSE(TestServerKeyExists());
}

TEST(Win32ComServersTest, LibraryWithoutTheEntryOrMissingIsNotRegistered) {
  Win32ComServers servers;
  // kernel32.dll loads but has no DllRegisterServer, so this reaches the missing-entry case; the
  // next line fails at loading.
  EXPECT_FALSE(servers.CallServerRegistration("kernel32.dll", true));
  EXPECT_FALSE(servers.CallServerRegistration(BesideThisTest("no_such_library.dll"), true));
}

}  // namespace
}  // namespace platform
