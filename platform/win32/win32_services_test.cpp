/*
 * Runs the service calls against the real service manager: a state query on a service Windows has,
 * then the whole life of a test service, which needs administrator rights.
 */
#include "platform/win32/win32_services.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Win32ServicesTest, StateOfARealServiceOnly) {
  Win32Services services;
  auto state = services.CurrentState("", "RpcSs");
  ASSERT_TRUE(state.has_value());
  // Windows numbers the service states from 1, stopped, to 7, paused.
  EXPECT_GE(*state, 1u);
  EXPECT_LE(*state, 7u);
  EXPECT_FALSE(services.CurrentState("", "QexNoSuchService").has_value());
}

// A service whose program does not exist: it is created and deleted, and its start fails.
TEST(Win32ServicesTest, ServiceWithoutProgramIsCreatedFailsToStartAndIsDeleted) {
  Win32Services services;
  const std::string name = "QexTestService";
  // Clears a leftover of an earlier run; usually there is none, so the result is ignored.
  services.Remove(name);
  ServiceDefinition definition;
  definition.name = name;
  definition.display_name = "Qex test service";
  definition.binary_path = "\"C:\\QexNoSuchFolder\\service.exe\" one";
  // The length is given because the text holds zeros: 6 for "RpcSs", 13 for the group, 1 to end
  // the list. The plus sign marks a group.
  definition.dependencies = std::string("RpcSs\0+NoSuchGroup\0\0", 20);
  ASSERT_EQ(services.Create(definition), 0u);
  EXPECT_EQ(services.Create(definition), kErrorServiceExists);
  EXPECT_EQ(services.Probe(name), 0u);
  ServiceStatus status;
  ASSERT_EQ(services.Query(name, status), 0u);
  EXPECT_EQ(status.state, kServiceStopped);
  EXPECT_NE(services.Start(name, "argument"), 0u);
  EXPECT_EQ(services.Stop(name), kErrorServiceNotActive);
  EXPECT_EQ(services.Remove(name), 0u);
  EXPECT_EQ(services.Probe(name), kErrorServiceDoesNotExist);
  EXPECT_EQ(services.Start(name, ""), kErrorServiceDoesNotExist);
}

}  // namespace
}  // namespace platform
