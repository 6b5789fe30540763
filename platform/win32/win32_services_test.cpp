#include "platform/win32/win32_services.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Win32ServicesTest, StateOfARealServiceOnly) {
  Win32Services services;
  auto state = services.CurrentState("", "RpcSs");
  ASSERT_TRUE(state.has_value());
  EXPECT_GE(*state, 1u);
  EXPECT_LE(*state, 7u);
  EXPECT_FALSE(services.CurrentState("", "QexNoSuchService").has_value());
}

}  // namespace
}  // namespace platform
