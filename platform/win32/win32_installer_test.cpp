/*
 * Runs Win32Installer against the real Windows Installer with product codes and a package path
 * that are expected not to exist. The tests cover the registration check in front of
 * QueryProductState, failed opens and installs, and the removal of a user-interface handler. One
 * of them writes a product key for the current user and deletes it again.
 */
#include "platform/win32/win32_installer.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "platform/win32/installer_registration.h"

namespace platform {
namespace {

TEST(Win32InstallerTest, UnknownProductHasNoStateAndNoProperties) {
  Win32Installer installer;
  const std::string code = "{0BADC0DE-1111-2222-3333-444455556666}";
  EXPECT_NE(installer.QueryProductState(code), kInstallStateDefault);
  EXPECT_FALSE(installer.ProductInfo(code, "PackageCode").has_value());
}

// A product advertised to the current user is asked of Windows Installer; the same code without
// its key is answered unknown without it.
TEST(Win32InstallerTest, AsksWindowsInstallerOnlyAboutProductsItRegistered) {
  const std::string code = "{0BADC0DE-1234-5678-9ABC-DEF012345678}";
  // The key name is the code repacked: the first three groups are reversed, so 0BADC0DE becomes
  // ED0CDAB0, and in the rest each pair is swapped, so 9ABC becomes A9CB.
  const std::string key =
      "Software\\Microsoft\\Installer\\Products\\ED0CDAB043218765A9CBED0F21436587";
  // Clears a key that an interrupted earlier run may have left.
  RegDeleteKeyA(HKEY_CURRENT_USER, key.c_str());
  EXPECT_FALSE(MayBeKnownToInstaller(code));
  // Text that is no product code is not ruled out by the check.
  EXPECT_TRUE(MayBeKnownToInstaller("not a product code"));
  Win32Installer installer;
  EXPECT_EQ(installer.QueryProductState(code), kInstallStateUnknown);

  HKEY created = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                            &created, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(created);
  EXPECT_TRUE(MayBeKnownToInstaller(code));
  // Windows Installer finds the key the same packed code names: the product is advertised.
  EXPECT_EQ(installer.QueryProductState(code), 1);
  RegDeleteKeyA(HKEY_CURRENT_USER, key.c_str());
}

TEST(Win32InstallerTest, MissingPackageFailsWithoutCallingTheHandlerAfterItIsTakenAway) {
  Win32Installer installer;
  const std::string missing = "C:\\no such folder\\missing.msi";
  EXPECT_EQ(installer.OpenPackage(missing), nullptr);
  int messages = 0;
  installer.SetInternalUi(2);
  installer.SetExternalUi(
      [&messages](uint32_t, const std::string&) {
        ++messages;
        return 1;
      },
      0x7FDF);
  EXPECT_NE(installer.InstallProduct(missing, "REBOOT=R "), 0u);
  // The handler refers to the local counter, so it is removed while that still exists.
  installer.SetExternalUi(nullptr, 0);
  const int seen = messages;
  EXPECT_NE(installer.InstallProduct(missing, ""), 0u);
  // Only growth after the removal counts as a failure; how many messages came before is not
  // checked.
  EXPECT_EQ(messages, seen);
}

}  // namespace
}  // namespace platform
