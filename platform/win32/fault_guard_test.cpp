#include "platform/win32/fault_guard.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/win32/testing/raise_fault.h"

namespace platform {
namespace {

void WriteThroughNull(void*) { platform::testing::RaiseFault("access"); }
void DivideByZero(void*) { platform::testing::RaiseFault("divide"); }
void OverflowTheStack(void*) { platform::testing::RaiseFault("stack"); }
void RaiseNonContinuable(void*) { platform::testing::RaiseFault("raise"); }

void SetFlag(void* context) { *static_cast<bool*>(context) = true; }

// A call that handles its own fault: the outer guard never sees it.
void HandleOwnFault(void* context) {
  *static_cast<std::optional<Fault>*>(context) = RunGuarded(WriteThroughNull, nullptr);
}

TEST(FaultGuardTest, FaultsEndTheCallNotTheProcessAgainAndAgain) {
  struct Case {
    const char* name;
    void (*call)(void*);
    uint32_t code;
    const char* description;
  };
  const Case cases[] = {
      {"access violation", WriteThroughNull, EXCEPTION_ACCESS_VIOLATION, "access violation"},
      {"division", DivideByZero, EXCEPTION_INT_DIVIDE_BY_ZERO, "integer division by zero"},
      {"non-continuable", RaiseNonContinuable, 0x0EEDFADE, "exception"},
  };
  // Each fault twice: the handler chain and the registers are back after each, or the second
  // round would end the process.
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " round " + std::to_string(round));
      const std::optional<Fault> fault = RunGuarded(c.call, nullptr);
      ASSERT_TRUE(fault.has_value());
      EXPECT_EQ(fault->code, c.code);
      const std::string text = DescribeFault(*fault);
      EXPECT_EQ(text.rfind(std::string(c.description) + " (exception ", 0), 0u) << text;
    }
  }
}

struct OverflowRounds {
  int overflows = 0;
  bool other = false;
  bool returned = false;
};

DWORD WINAPI OverflowTwice(void* context) {
  auto& rounds = *static_cast<OverflowRounds*>(context);
  for (int round = 0; round < 2; ++round) {
    const std::optional<Fault> fault = RunGuarded(OverflowTheStack, nullptr);
    if (fault && fault->code == EXCEPTION_STACK_OVERFLOW) {
      EXPECT_EQ(DescribeFault(*fault).rfind("stack overflow (exception C00000FD at ", 0), 0u);
      ++rounds.overflows;
    } else {
      rounds.other = true;
    }
  }
  rounds.returned = true;
  return 0;
}

// A stack overflow, on a thread of its own. Where the system lets the thread recover, the guard
// ends the call with the overflow, and with the stack's guard page set again the thread can
// overflow again; a system that ends the thread instead ends only that thread.
TEST(FaultGuardTest, StackOverflowEndsTheCallOrOnlyItsThread) {
  OverflowRounds rounds;
  HANDLE thread = CreateThread(nullptr, 0, OverflowTwice, &rounds, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  EXPECT_FALSE(rounds.other);
  EXPECT_EQ(rounds.overflows, rounds.returned ? 2 : 0);
}

TEST(FaultGuardTest, DescriptionNamesTheModuleOfTheFault) {
  const std::optional<Fault> fault = RunGuarded(WriteThroughNull, nullptr);
  ASSERT_TRUE(fault.has_value());
  const std::string text = DescribeFault(*fault);
  EXPECT_NE(text.find("exception C0000005 at qex_platform_win32_tests.exe+0x"), std::string::npos)
      << text;
  EXPECT_EQ(DescribeFault(Fault{EXCEPTION_ACCESS_VIOLATION, 0x10}),
            "access violation (exception C0000005 at 0x10)");
}

TEST(FaultGuardTest, CallsThatReturnOrHandleTheirOwnFaultsPassThrough) {
  bool called = false;
  EXPECT_FALSE(RunGuarded(SetFlag, &called).has_value());
  EXPECT_TRUE(called);
  std::optional<Fault> inner;
  EXPECT_FALSE(RunGuarded(HandleOwnFault, &inner).has_value());
  ASSERT_TRUE(inner.has_value());
  EXPECT_EQ(inner->code, static_cast<uint32_t>(EXCEPTION_ACCESS_VIOLATION));
}

}  // namespace
}  // namespace platform
