/*
 * Checks when a running script works out its cache links again, and what ENGINECACHE and
 * UNINSTALLLINK then hold. The fake cache host counts the queries, and a callback passed to Run
 * records that count and the variable before each statement takes effect. A change made by one
 * statement therefore shows up in the round of the next one.
 */
#include "setup/run/cache_links.h"

#include <gtest/gtest.h>

#include <utility>

#include "setup/statements/testing/script_test_fixture.h"

namespace qex {
namespace {

using CacheLinksTest = ScriptTest;

// Runs the statements and gives, for each statement run, how often the engine cache root or
// the uninstall command had been asked for before it and the ENGINECACHE it saw.
using Round = std::pair<int, std::string>;

// In the ALLUSERS row, TRUE raises the count from 1 to 2 and moves the cache to the common folder.
// The value -1 is also true, so the count stays at 2, and FALSE then raises it to 3.
TEST_F(CacheLinksTest, ValuesAreWorkedOutAgainOnlyWhenWhatTheyDependOnChanges) {
  const std::string user = "C:\\Users\\u\\AppData\\Local\\Ostwick\\";
  const std::string common = "C:\\ProgramData\\Ostwick\\";
  const std::string package = "{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}\\";
  struct Case {
    const char* name;
    std::vector<std::string> statements;
    std::vector<Round> rounds;
  };
  const Case cases[] = {
      {"variables and flow keep them",
       {"Set Variable|A|1", "If|A|0|1|", "Set Variable|B|2", "End", "Evaluate Expression|C|1+1"},
       {{1, user + package},
        {1, user + package},
        {1, user + package},
        {1, user + package},
        {1, user + package}}},
      {"a change of ALLUSERS's truth value",
       {"Set Variable|ALLUSERS|TRUE", "Set Variable|ALLUSERS|-1", "Set Variable|ALLUSERS|FALSE",
        "Set Variable|A|1"},
       {{1, user + package}, {2, common + package}, {2, common + package}, {3, user + package}}},
      {"a new OVERRIDECACHE",
       {"Set Variable|OVERRIDECACHE|D:\\cache", "Set Variable|A|1"},
       {{1, user + package}, {2, user + package}}},
      {"a statement that may change the system",
       {"Hide Dialog", "Set Variable|A|1", "My Plug", "Set Variable|A|2"},
       {{1, user + package}, {2, user + package}, {2, user + package}, {3, user + package}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture serves all rows, so the counter and the variables are reset here; otherwise a
    // row would start from the counts and ALLUSERS value of the row before.
    host.cache.cache_link_queries = 0;
    ClearVariables(ctx.VariableStore);
    SetVariable(ctx, "EXEDIR", "C:\\media\\", "Test");
    // The run starts for the user alone.
    ctx.CommandLineProperties = {"ALLUSERS", "FALSE"};
    Load(c.statements, "[plug-ins]\nMy Plug\n");
    std::vector<Round> rounds;
    Run([&](int) {
      rounds.push_back({host.cache.cache_link_queries, Var("ENGINECACHE")});
      return true;
    });
    EXPECT_EQ(rounds, c.rounds);
  }
}

// The quotes and the argument are dropped from the uninstall command, and the folder of the
// program becomes the engine cache. Setting TITLE in the second round causes the query seen in the
// third, hence 1, 1, 2.
TEST_F(CacheLinksTest, QuotedUninstallCommandFollowsTheTitle) {
  host.cache.uninstall_command = "\"C:\\Program Files\\Demo\\uninst.exe\" /remove";
  Load({"Set Variable|A|1", "Set Variable|TITLE|Other", "Set Variable|A|2"}, "cache mode = 3\n");
  std::vector<int> queries;
  Run([&](int) {
    queries.push_back(host.cache.cache_link_queries);
    return true;
  });
  EXPECT_EQ(queries, (std::vector<int>{1, 1, 2}));
  EXPECT_EQ(Var("UNINSTALLLINK"), "C:\\Program Files\\Demo\\uninst.exe");
  EXPECT_EQ(Var("ENGINECACHE"), "C:\\Program Files\\Demo\\");
}

}  // namespace
}  // namespace qex
