/*
 * Checks Win32SystemInfo against the live system, so many expectations are bounds or agreements
 * between two answers rather than fixed values. Exact results are possible where the input is
 * controlled: an environment variable that is set first, an empty file created for the purpose,
 * and a program with known version numbers.
 */
#include "platform/win32/win32_system_info.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <utility>

namespace platform {
namespace {

TEST(Win32SystemInfoTest, MachineQueriesAgree) {
  Win32SystemInfo info;
  OsVersion version = info.Version();
  EXPECT_GE(version.major, 5);
  EXPECT_GT(info.ScreenDpi(), 0);
  ASSERT_TRUE(info.ProductType().has_value());
  EXPECT_GE(*info.ProductType(), 1);
  auto architecture = info.NativeProcessorArchitecture();
  ASSERT_TRUE(architecture.has_value());
  // A 32-bit process on 64-bit Windows has the 32-bit system folder and a 64-bit processor.
  if (info.IsWow64()) {
    // WOW64 runs 32-bit code on a processor of another architecture, so the native one must not be
    // reported as x86.
    EXPECT_NE(*architecture, PROCESSOR_ARCHITECTURE_INTEL);
    std::string folder = info.SystemWow64Folder();
    DWORD attributes = GetFileAttributesA(folder.c_str());
    EXPECT_NE(attributes, INVALID_FILE_ATTRIBUTES) << folder;
  } else if (sizeof(void*) == 4) {
    // A 32-bit process outside WOW64 runs on 32-bit Windows, which has no such folder. A 64-bit
    // process gets no check here.
    EXPECT_EQ(info.SystemWow64Folder(), "");
  }
}

TEST(Win32SystemInfoTest, GuidsAreNew) {
  Win32SystemInfo info;
  auto first = info.CreateGuid();
  auto second = info.CreateGuid();
  ASSERT_TRUE(first.has_value());
  ASSERT_TRUE(second.has_value());
  EXPECT_NE(std::memcmp(&*first, &*second, sizeof(Guid)), 0);
  // The top four bits of data3 hold the version: 0x4A3F >> 12 is 4.
  EXPECT_EQ(first->data3 >> 12, 4);  // random GUIDs are version 4
}

TEST(Win32SystemInfoTest, ExpandsEnvironmentReferences) {
  Win32SystemInfo info;
  ASSERT_TRUE(SetEnvironmentVariableA("QEX_TEST_VALUE", "abc"));
  // A defined name is replaced, while an undefined one stays in the text with its percent signs.
  EXPECT_EQ(info.ExpandEnvironmentText("x %QEX_TEST_VALUE% %QEX_TEST_UNDEFINED%", 100),
            "x abc %QEX_TEST_UNDEFINED%");
  EXPECT_EQ(info.ExpandEnvironmentText("", 100), "");
  // The expansion and its terminating zero must fit.
  EXPECT_EQ(info.ExpandEnvironmentText("%QEX_TEST_VALUE%", 4), "abc");
  // The result abcx takes 4 bytes and its zero a fifth, one more than the limit.
  EXPECT_EQ(info.ExpandEnvironmentText("%QEX_TEST_VALUE%x", 4), std::nullopt);
  bool found = false;
  // Entries have the form NAME=value, so the variable must show up as one whole string.
  for (const std::string& entry : info.EnvironmentBlock()) found |= entry == "QEX_TEST_VALUE=abc";
  EXPECT_TRUE(found);
  // A null value deletes the variable, which belongs to the whole process and would otherwise
  // reach later tests.
  SetEnvironmentVariableA("QEX_TEST_VALUE", nullptr);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST(Win32SystemInfoTest, MachineAndAccount) {
  Win32SystemInfo info;
  EXPECT_TRUE(info.IsWindowsNT());
  EXPECT_FALSE(info.ComputerName().empty());
  // A NetBIOS computer name has at most 15 characters.
  EXPECT_LE(info.ComputerName().size(), 15u);
  EXPECT_FALSE(info.TokenAccountPart(true).empty());
  EXPECT_FALSE(info.UserName().empty());
  EXPECT_FALSE(info.SystemFolder().empty());
  EXPECT_GT(info.Memory().total_physical, 0u);
  EXPECT_GE(info.Memory().total_physical, info.Memory().available_physical);
  EXPECT_GT(info.SystemMetric(SM_CXSCREEN), 0);
  EXPECT_GT(info.DisplayBitsPerPixel(), 0);
  // The users group holds every interactive account; a made-up relative id matches no group.
  EXPECT_FALSE(info.TokenHasBuiltinGroup(599));
}

// A text the system writes into a buffer ends at its terminator, whatever length the system
// reports with it: a length that counts the terminator must not leave a NUL in the text.
TEST(Win32SystemInfoTest, TextsEndAtTheirTerminator) {
  Win32SystemInfo info;
  const std::pair<const char*, std::string> texts[] = {
      {"language name", info.LanguageName(0x0409)},
      {"computer name", info.ComputerName()},
      {"system folder", info.SystemFolder()},
      {"error message", info.SystemErrorMessage(ERROR_FILE_NOT_FOUND)},
  };
  for (const auto& [what, text] : texts) {
    EXPECT_FALSE(text.empty()) << what;
    EXPECT_EQ(text.find('\0'), std::string::npos) << what << ": " << text.c_str();
  }
}

TEST(Win32SystemInfoTest, VersionResources) {
  Win32SystemInfo info;
  const std::string kernel = info.SystemFolder() + "\\kernel32.dll";
  auto version = info.FileVersion(kernel);
  ASSERT_TRUE(version.has_value());
  // The high word is the major version: 10.0 is stored as 0x000A0000, and the shift gives 10.
  EXPECT_GE(version->most_significant >> 16, 5u);
  auto translation = info.FirstTranslation(kernel);
  ASSERT_TRUE(translation.has_value());
  // The low word of a translation is the language id; the mask drops the code page above it.
  EXPECT_FALSE(info.LanguageName(*translation & 0xFFFF).empty());
  char temp[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, temp);
  const std::string plain = std::string(temp) + "qex_no_version.txt";
  // CREATE_ALWAYS empties a leftover of the same name, so the file surely has no version resource.
  HANDLE file = CreateFileA(plain.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  // The handle was opened with share mode 0, so it must be closed before the queries below can
  // open the file.
  CloseHandle(file);
  EXPECT_FALSE(info.FileVersion(plain).has_value());
  EXPECT_FALSE(info.FirstTranslation(plain).has_value());
  EXPECT_FALSE(info.FileVersion("C:\\no such folder\\x.dll").has_value());
  DeleteFileA(plain.c_str());
}

// The project's test program beside this test carries version 2.7.1.40, US English.
TEST(Win32SystemInfoTest, VersionResourceOfAProjectProgram) {
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string program(path, length);
  // Adding 1 keeps the backslash: C:\out\tests.exe becomes C:\out\launch_target.exe.
  program = program.substr(0, program.find_last_of('\\') + 1) + "launch_target.exe";
  Win32SystemInfo info;
  auto version = info.FileVersion(program);
  ASSERT_TRUE(version.has_value()) << program;
  EXPECT_EQ(version->most_significant, (2u << 16) | 7u);
  EXPECT_EQ(version->least_significant, (1u << 16) | 40u);
  // Code page 1200 is 0x04B0, so the expected value is 0x04B00409.
  EXPECT_EQ(info.FirstTranslation(program), std::optional<uint32_t>((1200u << 16) | 0x0409u));
}

}  // namespace
}  // namespace platform
