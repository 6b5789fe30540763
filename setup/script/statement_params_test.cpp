/*
 * Checks how a statement's parameters are reached through its GUID line, and how its command
 * header is picked out of alternating header and index lines. The header tests share a fixture
 * that fills a script and a catalogue, then vary NATIVE_ENGINE and ctx.CommandHeaderScan to
 * separate a statement that has no header by design from one whose header is absent.
 */
#include "setup/script/statement_params.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"
#include "setup/text/exceptions.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

TEST(GetStatementParamTest, ReachesALineThroughItsStatementId) {
  const std::vector<HashedStringList> lists = {
      HashedStringList({"{A}", "a1", "a2", "{B}", "b1", "{A}", "second"}),
      HashedStringList({"{C}", "c1", "{B}", "not reached"}),
  };
  struct Case {
    const char* id;
    int index;
    const char* param;
  };
  const Case cases[] = {
      {"{A}", 0, "{A}"}, {"{A}", 2, "a2"},     {"{a}", 1, "a1"},  {"{B}", 1, "b1"},
      {"{C}", 1, "c1"},  {"{missing}", 1, ""}, {"{B}", 2, "{A}"},  // parameters run on into the
                                                                   // next statement's lines
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetStatementParam(lists, c.id, c.index), c.param) << c.id << " " << c.index;
  }
  EXPECT_THROW(GetStatementParam(lists, "{C}", 4), EStringListError);
  EXPECT_EQ(GetStatementParam({}, "{A}", 1), "");
}

class GetCommandHeaderTest : public ::testing::Test {
 protected:
  GetCommandHeaderTest() {
    ctx.Script.StatementNames =
        HashedStringList({"Write Registry", "Install Files", "Install Service", "Comment"});
    // Statement 0's header reads like statement 3's index; statement 3 has none.
    ctx.Script.CommandHeaders = HashedStringList({"3", "0", "0A1B2C3D", "1", "11112222", "2"});
    for (const char* name : {"Install Files", "Install Service"}) {
      // The catalogue lookup reads just the flag, so a pending entry without a handler is enough
      // here.
      statements.DeclarePending(name, StatementFamily::kInstall, {.flags = kServedByNativeEngine});
    }
    statements.DeclarePending("Write Registry", StatementFamily::kInstall, {.spool_weight = 512});
    statements.DeclareNoAction("Comment", StatementFamily::kFlow);
  }

  StatementCatalogue statements;
  platform::FakePlatform fake;
  // Must stay below fake: members are initialized in declaration order, and this initializer calls
  // it.
  RunContext ctx{fake.Seams()};
};

TEST_F(GetCommandHeaderTest, HeadersOfTheInstallerAndNativePaths) {
  struct Case {
    const char* native_engine;
    int index;
    const char* header;
  };
  // Statement 3 gets empty text without an error under "TRUE", since its missing flag ends the
  // call before the headers are searched. "true" blocks statement 0 in the same way because the
  // comparison ignores case.
  const Case cases[] = {
      {"", 0, "3"},    {"", 1, "0A1B2C3D"},     {"FALSE", 2, "11112222"},
      {"true", 0, ""}, {"TRUE", 1, "0A1B2C3D"}, {"TRUE", 2, "11112222"},
      {"TRUE", 3, ""},
  };
  for (const Case& c : cases) {
    SetVariable(ctx, "NATIVE_ENGINE", c.native_engine, "Initialization");
    EXPECT_EQ(GetCommandHeader(ctx, statements, c.index), c.header)
        << c.native_engine << " " << c.index;
  }
}

TEST_F(GetCommandHeaderTest, MissingHeaderRaisesOutsideTheHeaderScan) {
  try {
    GetCommandHeader(ctx, statements, 3);
    FAIL() << "no error";
  } catch (const Exception& error) {
    EXPECT_STREQ(error.what(), "Unable to obtain command headers. Please rebuild your project.");
  }
  ctx.CommandHeaderScan = true;
  EXPECT_EQ(GetCommandHeader(ctx, statements, 3), "");
}

}  // namespace
}  // namespace qex
