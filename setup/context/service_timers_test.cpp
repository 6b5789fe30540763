#include "setup/context/service_timers.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string_view>

namespace qex {
namespace {

// Starting or stopping an id touches whatever timer has it: a balloon sharing its id with a
// worker's watchdog would have its pause ended, or never ended, by that worker.
TEST(ServiceTimersTest, EveryTimerHasAnIdOfItsOwn) {
  std::set<ServiceTimer> listed;
  std::map<int, std::string_view> owners;
  for (const ServiceTimerEntry& entry : kServiceTimers) {
    EXPECT_TRUE(listed.insert(entry.timer).second) << entry.name << " is listed twice";
    const auto [owner, added] = owners.emplace(entry.id, entry.name);
    EXPECT_TRUE(added) << entry.name << " has the id " << entry.id << " of " << owner->second;
  }
}

}  // namespace
}  // namespace qex
