#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

// Workers, dialog timers and the main thread share the store: hammer it from several threads,
// mixing typed calls and direct table access under Lock/Unlock.
TEST(VariableStoreThreadsTest, ConcurrentWritersAndReadersKeepEveryValue) {
  platform::FakePlatform fake;
  RunContext ctx(fake.Seams());
  constexpr int kThreads = 6;
  constexpr int kRounds = 2000;
  std::atomic<int> bad_reads{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kRounds; ++i) {
        const std::string name = "T" + std::to_string(t) + "_" + std::to_string(i % 300);
        SetVariable(ctx, name, std::to_string(i), "Set Variable Action");
        SetVariable(ctx, "SHARED", "$" + name + "$", "Set Variable Action");
        const std::string shared = ExpandVariables(ctx.VariableStore, "$SHARED$");
        if (shared.empty()) bad_reads++;
        ctx.VariableStore.Lock(true);
        ctx.VariableStore.Table().SetValue("Quib_thProgress", std::to_string(i));
        ctx.VariableStore.Unlock(true);
        if (GetVariable(ctx.VariableStore, name) != std::to_string(i)) bad_reads++;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(bad_reads.load(), 0);
  EXPECT_EQ(GetVariable(ctx.VariableStore, "T0_0"), std::to_string(1800));
  EXPECT_EQ(ctx.VariableStore.Table().Count(), kThreads * 300u + 2u);
}

// Threads that read a deferred value at once all see the one value it was worked out to, once.
TEST(VariableStoreThreadsTest, ConcurrentFirstReadsWorkADeferredValueOutOnce) {
  platform::FakePlatform fake;
  RunContext ctx(fake.Seams());
  std::atomic<int> computed{0};
  ctx.VariableStore.SetDeferredValue("GLASS", [&] { return std::to_string(++computed); });
  constexpr int kThreads = 6;
  std::atomic<int> bad_reads{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i) {
        if (ExpandVariables(ctx.VariableStore, "$GLASS$") != "1") bad_reads++;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(bad_reads.load(), 0);
  EXPECT_EQ(computed.load(), 1);
}

}  // namespace
}  // namespace qex
