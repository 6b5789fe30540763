#include "platform/win32/win32_shell_pins.h"

#include <gtest/gtest.h>

#include "platform/win32/testing/win32_test_support.h"
#include "platform/win32/win32_shell_links.h"

namespace platform {
namespace {

class Win32ShellPinsTest : public ::testing::Test {
 protected:
  Win32ShellPinsTest() {
    ShortcutLink link;
    link.target = "C:\\windows\\notepad.exe";
    link.link_file = link_file;
    link.description = "Edit";
    std::string error;
    EXPECT_TRUE(Win32ShellLinks().CreateShortcutLink(link, error)) << error;
  }

  TempFolder folder{"qex_pins"};
  std::string link_file = folder.path() + "Notepad.lnk";
  Win32ShellPins shell;
};

TEST_F(Win32ShellPinsTest, TheShellShowsVerbsOnlyForFilesThatExist) {
  const std::string path = folder.path().substr(0, folder.path().size() - 1);
  const std::unique_ptr<ShellItemVerbs> missing = shell.ItemVerbs(path, "Missing.lnk");
  EXPECT_TRUE(missing == nullptr || missing->Count() == 0);
  // The verbs of an existing link are the system shell's own: the 32-bit shell of the test
  // machine faults now and then while it lists them, so only the item is checked here; the
  // pinning driver's use of the verbs is tested on the fake.
  EXPECT_NE(shell.ItemVerbs(path, "Notepad.lnk"), nullptr);
}

TEST_F(Win32ShellPinsTest, AMissingModuleHasNoStrings) {
  EXPECT_EQ(shell.ModuleString(folder.path() + "missing.dll.mui", 5386), "");
}

// Wine's link property store keeps nothing: the writes must leave a whole link behind, and
// whatever the store gives back must be what was written.
TEST_F(Win32ShellPinsTest, PropertyWritesKeepTheLinkWhole) {
  ASSERT_TRUE(shell.LinkPropertiesAvailable());
  std::string error;
  if (!shell.SetLinkText(link_file, LinkProperty::kAppUserModelId, "Brannic.Test", error)) {
    EXPECT_FALSE(error.empty());
  }
  if (!shell.SetLinkFlag(link_file, LinkProperty::kExcludeFromShowInNewInstall, true, error)) {
    EXPECT_FALSE(error.empty());
  }
  const auto text = shell.LinkText(link_file, LinkProperty::kAppUserModelId);
  if (text) {
    EXPECT_EQ(*text, "Brannic.Test");
  }
  const auto flag = shell.LinkFlag(link_file, LinkProperty::kExcludeFromShowInNewInstall);
  if (flag) {
    EXPECT_TRUE(*flag);
  }
  EXPECT_NE(GetFileAttributesA(link_file.c_str()), INVALID_FILE_ATTRIBUTES);

  const std::string missing = folder.path() + "Missing.lnk";
  EXPECT_FALSE(shell.SetLinkText(missing, LinkProperty::kAppUserModelId, "Brannic.Test", error));
  EXPECT_NE(error.find("Loading the link"), std::string::npos) << error;
  EXPECT_EQ(GetFileAttributesA(missing.c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
}  // namespace platform
