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
      {"stack overflow", OverflowTheStack, EXCEPTION_STACK_OVERFLOW, "stack overflow"},
      {"non-continuable", RaiseNonContinuable, 0x0EEDFADE, "exception"},
  };
  // Each fault twice: the handler chain, the registers and the stack's guard page are back after
  // each, or the second round would end the process.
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
