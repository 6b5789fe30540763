/*
 * Checks the dependency list format and the number given for a service's state, with -1 for an
 * unknown service.
 */
#include "setup/integration/services/service_control.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/fake/fake_platform.h"

namespace qex {
namespace {

// Expected lists give their length because they contain NULs: "RpcSs" plus two NULs is 7. The
// "~a~~" case shows that empty items vanish.
TEST(BuildDependencyListTest, ServicesFirstThenGroups) {
  const struct {
    const char* text;
    std::string list;
  } cases[] = {
      {"", ""},
      {"RpcSs", std::string("RpcSs\0\0", 7)},
      {"+Network~RpcSs", std::string("RpcSs\0+Network\0\0", 16)},
      {"Lanman$NULL$Net+Group$null$Tcpip", std::string("Lanman\0Tcpip\0+NetGroup\0\0", 24)},
      {"~a~~", std::string("a\0\0", 3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(BuildDependencyList(c.text), c.list);
  }
}

TEST(ServiceStateTest, StateOfAKnownServiceElseMinusOne) {
  platform::FakePlatform fake;
  fake.services.states[{"", "Spooler"}] = 4;
  EXPECT_EQ(GetServiceState(fake.services, "", "Spooler"), 4);
  EXPECT_EQ(GetServiceState(fake.services, "", "NoSuchService"), -1);
}

}  // namespace
}  // namespace qex
