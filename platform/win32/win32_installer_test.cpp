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

}  // namespace
}  // namespace platform
