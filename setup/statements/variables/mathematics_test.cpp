/*
 * Checks the arithmetic, the failure results and the random generator of the statement by running
 * small scripts and reading the target variable. The table covers operations that depend on their
 * operands alone. The generator has its own test because its multiplier, increment and state stay
 * in the run context from one statement to the next.
 */
#include "setup/statements/variables/mathematics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/statements/testing/script_test_fixture.h"

namespace qex {
namespace {

using MathematicsTest = ScriptTest;

TEST_F(MathematicsTest, OperationsTable) {
  struct Case {
    std::string a, b, operation, expected;
  };
  // Division truncates toward zero and the remainder takes the sign of the dividend: -7 / 2 is -3,
  // remainder -1. Right shifts fill with zeros, so -1 shifted by 60 leaves 15. Operation 12 keeps
  // the low byte: 321 - 256 = 65, "A".
  const std::vector<Case> cases = {
      {"2", "3", "0", "5"},
      {"9223372036854775807", "1", "0", "-9223372036854775808"},
      {"-9223372036854775808", "1", "1", "9223372036854775807"},
      {"4294967296", "4294967296", "2", "0"},
      {"-3", "4", "2", "-12"},
      {"7", "2", "3", "3"},
      {"-7", "2", "3", "-3"},
      {"-7", "2", "4", "-1"},
      {"7", "-2", "4", "1"},
      {"-9223372036854775808", "-1", "3", "-9223372036854775808"},
      {"-9223372036854775808", "-1", "4", "0"},
      {"7", "0", "3", ""},
      {"7", "0", "4", ""},
      {"12", "10", "5", "8"},
      {"12", "10", "6", "14"},
      {"12", "10", "7", "6"},
      {"1", "3", "8", "8"},
      {"1", "63", "8", "-9223372036854775808"},
      {"1", "64", "8", "0"},
      {"1", "200", "8", "0"},
      {"-1", "60", "9", "15"},
      {"-1", "64", "9", "0"},
      {"-1", "-1", "9", "0"},
      {"-1", "63", "9", "1"},
      // The count is B itself, not its low byte (3 for 259, 4294967299 and -253; 0 for -256
      // and the smallest number).
      {"1", "259", "8", "0"},
      {"1", "4294967299", "8", "0"},
      {"1", "-256", "8", "0"},
      {"1", "-9223372036854775808", "8", "0"},
      {"-1", "259", "9", "0"},
      {"-1", "-253", "9", "0"},
      {"0", "", "10", "-1"},
      {"5", "x", "10", "-6"},
      {"A", "", "11", "65"},
      {"", "", "11", ""},
      {"321", "", "12", "A"},
      {"x", "1", "0", ""},
      {"1", "", "0", ""},
      {"1", "1", "x", ""},
      {"1", "1", "16", ""},
      {" 1", "1", "0", ""},
  };
  for (const Case& c : cases) {
    // The preset shows that a failed computation clears the target instead of leaving it alone.
    EXPECT_EQ(Trace({"Set Variable|T|unchanged",
                     "Mathematics|" + c.a + "|" + c.b + "|" + c.operation + "|T"}),
              c.expected)
        << c.a << " op " << c.operation << " " << c.b;
  }
}

TEST_F(MathematicsTest, OperandsExpandAndResultCreatesItsVariable) {
  // The last statement names no target, so its result is dropped; the first stores 40 + 2 under
  // the upper-case name.
  Trace({"Set Variable|N|40", "Mathematics|$N$|2|0|$total$", "Mathematics|1|1|0|"});
  EXPECT_EQ(Var("$TOTAL$"), "42");
}

TEST_F(MathematicsTest, GeneratorRunsOnItsOwnState) {
  // Nothing seeded: every part of the generator is 0.
  EXPECT_EQ(Trace({"Mathematics|10||15|T"}), "0");
  // x = 5 * 7 + 3 = 38; the result is 38 mod 10 = 8, and the state keeps 38 mod 32767 = 38.
  EXPECT_EQ(Trace({"Mathematics|5|3|13|T", "Mathematics|7||14|T", "Mathematics|10||15|T"}), "8");
  EXPECT_EQ(ctx.Random.RandomState, 38);

  // A negative x still gives a number below A, not below zero; the state keeps its sign.
  EXPECT_EQ(Trace({"Mathematics|-1|0|13|T", "Mathematics|7||14|T", "Mathematics|10||15|T"}), "3");
  // x = -1 * 7 + 0 = -7; the remainder -7 is raised by 10 to give 3.
  EXPECT_EQ(ctx.Random.RandomState, -7);
  EXPECT_EQ(Trace({"Mathematics|0||15|T"}), "");

  // 32-bit wrapping of x, and the state below 32767.
  EXPECT_EQ(
      Trace({"Mathematics|65536|0|13|T", "Mathematics|65536||14|T", "Mathematics|1000||15|T"}),
      "0");
  // Seeds keep their low 32 bits: the multiplier becomes 1 and the increment 2, so x = 100000 + 2.
  // The state is then 100002 - 3 * 32767 = 1701.
  EXPECT_EQ(Trace({"Mathematics|4294967297|4294967298|13|T", "Mathematics|100000||14|T",
                   "Mathematics|1000000||15|T"}),
            "100002");
  EXPECT_EQ(ctx.Random.RandomState, 100002 % 32767);
}

}  // namespace
}  // namespace qex
