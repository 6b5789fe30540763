/*
 * Checks how the parameters of the current statement are found, on a script of two statements. The
 * cases cover plain look-ups, lists replaced between look-ups, and an index past the last
 * parameter.
 */
#include "setup/run/script_run.h"

#include <gtest/gtest.h>

#include <cctype>

#include "setup/run/testing/setup_run_fixture.h"
#include "setup/text/exceptions.h"

namespace qex {
namespace {

struct ScriptRunParams : SetupRunFixture {
  ScriptRunParams() {
    AddStatement("Set Variable", {"A", "first"});
    AddStatement("Set Variable", {"B", "second"});
  }
  std::string ParamOf(int statement, int index) {
    run.current = statement;
    return run.Param(index);
  }
  // Built before the constructor body adds the statements; it sees them because it refers to the
  // context instead of copying it.
  ScriptRun run{ctx, host, statements};
};

TEST(ScriptRunParamsTest, EachStatementReadsItsOwnParameters) {
  ScriptRunParams s;
  EXPECT_EQ(s.ParamOf(0, 1), "A");
  EXPECT_EQ(s.ParamOf(1, 2), "second");
  EXPECT_EQ(s.ParamOf(0, 2), "first");
  EXPECT_EQ(s.ParamOf(-1, 1), "");
  EXPECT_EQ(s.ParamOf(5, 1), "");
}

// A statement's parameters are found again when its line moved or vanished after a first
// look-up, and the GUID line matches whatever its case.
TEST(ScriptRunParamsTest, ParametersFollowTheListsAfterAFirstLookUp) {
  ScriptRunParams s;
  ASSERT_EQ(s.ParamOf(1, 1), "B");
  const std::string id(s.ctx.Script.StatementIds.Get(1));
  std::string lowered = id;
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

  s.ctx.Script.ParameterLists = {HashedStringList({"x", lowered, "C", "third"})};
  EXPECT_EQ(s.ParamOf(1, 1), "C");
  // The identifier now stands first in the second list, so a position remembered from before would
  // be wrong.
  s.ctx.Script.ParameterLists = {HashedStringList({"unrelated"}), HashedStringList({id, "D"})};
  EXPECT_EQ(s.ParamOf(1, 1), "D");
  s.ctx.Script.ParameterLists = {HashedStringList({"unrelated"})};
  EXPECT_EQ(s.ParamOf(1, 1), "");
}

TEST(ScriptRunParamsTest, AParameterPastTheListRaises) {
  ScriptRunParams s;
  EXPECT_THROW(s.ParamOf(1, 3), EStringListError);
}

}  // namespace
}  // namespace qex
