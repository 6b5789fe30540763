/*
 * Checks that loading gives null both for an absent file and for a real library without the needed
 * function, using paths built from the system folder.
 */
#include "platform/win32/win32_assembly_cache.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace platform {
namespace {

TEST(Win32AssemblyCacheTest, LibraryWithoutTheCacheGivesNone) {
  Win32AssemblyCache cache;
  char system[MAX_PATH];
  ASSERT_GT(GetSystemDirectoryA(system, MAX_PATH), 0u);
  EXPECT_EQ(cache.Load(std::string(system) + "\\NoSuchFolder\\Fusion.dll"), nullptr);
  // kernel32 loads but exports no CreateAssemblyCache.
  EXPECT_EQ(cache.Load(std::string(system) + "\\kernel32.dll"), nullptr);
}

}  // namespace
}  // namespace platform
