#include "platform/win32/win32_installer.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Win32InstallerTest, UnknownProductHasNoStateAndNoProperties) {
  Win32Installer installer;
  const std::string code = "{0BADC0DE-1111-2222-3333-444455556666}";
  EXPECT_NE(installer.QueryProductState(code), kInstallStateDefault);
  EXPECT_FALSE(installer.ProductInfo(code, "PackageCode").has_value());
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
  installer.SetExternalUi(nullptr, 0);
  const int seen = messages;
  EXPECT_NE(installer.InstallProduct(missing, ""), 0u);
  EXPECT_EQ(messages, seen);
}

}  // namespace
}  // namespace platform
