/*
 * Creates shortcuts with the real shell in a temporary folder: one save that must succeed, then
 * one into a folder that does not exist, which must fail and leave no file.
 */
#include "platform/win32/win32_shell_links.h"

#include <gtest/gtest.h>

#include "platform/win32/testing/win32_test_support.h"

namespace platform {
namespace {

TEST(Win32ShellLinksTest, SavesTheLinkOrSaysWhyNot) {
  TempFolder folder("qex_links");
  Win32ShellLinks links;
  ShortcutLink link;
  link.target = "C:\\windows\\notepad.exe";
  link.work_folder = folder.path();
  link.link_file = folder.path() + "Notepad.lnk";
  link.arguments = "readme.txt";
  link.description = "Edit";
  link.icon_file = "C:\\windows\\notepad.exe";
  link.show_command = 3;
  std::string error;
  ASSERT_TRUE(links.CreateShortcutLink(link, error)) << error;
  EXPECT_NE(GetFileAttributesA(link.link_file.c_str()), INVALID_FILE_ATTRIBUTES);

  link.link_file = folder.path() + "missing\\Notepad.lnk";
  EXPECT_FALSE(links.CreateShortcutLink(link, error));
  // The first call succeeded and so left the text empty; what is found here comes from the second.
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(GetFileAttributesA(link.link_file.c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
}  // namespace platform
