#include "platform/win32/win32_system_info.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>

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
    EXPECT_NE(*architecture, PROCESSOR_ARCHITECTURE_INTEL);
    std::string folder = info.SystemWow64Folder();
    DWORD attributes = GetFileAttributesA(folder.c_str());
    EXPECT_NE(attributes, INVALID_FILE_ATTRIBUTES) << folder;
  } else if (sizeof(void*) == 4) {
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
  EXPECT_EQ(first->data3 >> 12, 4);  // random GUIDs are version 4
}

TEST(Win32SystemInfoTest, ExpandsEnvironmentReferences) {
  Win32SystemInfo info;
  ASSERT_TRUE(SetEnvironmentVariableA("QEX_TEST_VALUE", "abc"));
  EXPECT_EQ(info.ExpandEnvironmentText("x %QEX_TEST_VALUE% %QEX_TEST_UNDEFINED%", 100),
            "x abc %QEX_TEST_UNDEFINED%");
  EXPECT_EQ(info.ExpandEnvironmentText("", 100), "");
  // The expansion and its terminating zero must fit.
  EXPECT_EQ(info.ExpandEnvironmentText("%QEX_TEST_VALUE%", 4), "abc");
  EXPECT_EQ(info.ExpandEnvironmentText("%QEX_TEST_VALUE%x", 4), std::nullopt);
  bool found = false;
  for (const std::string& entry : info.EnvironmentBlock()) found |= entry == "QEX_TEST_VALUE=abc";
  EXPECT_TRUE(found);
  SetEnvironmentVariableA("QEX_TEST_VALUE", nullptr);
}

}  // namespace
}  // namespace platform
