/*
 * Checks the variable functions through a run context on a fake platform: setting, expanding, the
 * command-line rule, path and newline texts, comma text, and values worked out on first read. Most
 * tests write with SetVariable and read back through one of the lookup or expansion functions,
 * often from a table of cases. Tests that need a second store, or a fresh one for each case, build
 * their own platform and context beside the fixture's.
 */
#include "setup/variables/variables.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"

namespace qex {
namespace {

class VariablesTest : public ::testing::Test {
 protected:
  void Set(const std::string& name, const std::string& value) {
    SetVariable(ctx, name, value, "Set Variable Action");
  }

  platform::FakePlatform fake;
  RunContext ctx{fake.Seams()};
};

TEST_F(VariablesTest, UndefinedAndEmptyAreDifferent) {
  EXPECT_FALSE(VariableExists(ctx.VariableStore, "X"));
  EXPECT_EQ(GetVariable(ctx.VariableStore, "X"), "");
  // Set in lower case and asked for in upper case: names match whatever their ASCII case.
  Set("x", "");
  EXPECT_TRUE(VariableExists(ctx.VariableStore, "X"));
  // An empty name is turned away before it reaches the store, whatever the source.
  SetVariable(ctx, "", "ignored", "Initialization");
  EXPECT_FALSE(VariableExists(ctx.VariableStore, ""));
}

TEST_F(VariablesTest, OwnReferenceStoresEmptyText) {
  Set("NAME", "keep");
  // "$name$" is the name NAME, in another case, between two dollar signs (6 characters for 4 + 2),
  // so empty text is stored in place of a reference to itself.
  Set("NAME", "$name$");
  EXPECT_TRUE(VariableExists(ctx.VariableStore, "NAME"));
  EXPECT_EQ(GetVariable(ctx.VariableStore, "NAME"), "");
  // UpdateVariable adds an undefined variable too, and blanks a self reference in the same way.
  UpdateVariable(ctx, "NEW", "$NEW$", "Initialization");
  EXPECT_TRUE(VariableExists(ctx.VariableStore, "NEW"));
  EXPECT_EQ(GetVariable(ctx.VariableStore, "NEW"), "");
}

TEST_F(VariablesTest, Expansion) {
  Set("A", "x");
  Set("NESTED", "<$A$>");
  Set("DEEP", "[$NESTED$]");
  Set("HALF", "$A");  // its "$" joins the text after it
  Set("AB", "joined");
  Set("EMPTY", "");
  struct Case {
    const char* text;
    const char* expanded;
  };
  // An undefined reference stays as written, and its closing "$" can still open the next one: in
  // "$C$A$" there is no C, so "$C" is plain text and "$A$" becomes "x". In "$HALF$B$" the value
  // "$A" meets the "B$" after it, which forms "$AB$" and gives "joined".
  const Case cases[] = {
      {"no references", "no references"},
      {"$A$", "x"},
      {"$a$", "x"},
      {"$A$$B$", "x$B$"},
      {"$C$A$", "$Cx"},
      {"$DEEP$", "[<x>]"},
      {"$HALF$B$", "joined"},
      {"a$EMPTY$b", "ab"},
      {"$", "$"},
      {"$$", "$$"},
      {"$A", "$A"},
      {"cost: 5$ $A$", "cost: 5$ x"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ExpandVariables(ctx.VariableStore, c.text), c.expanded) << c.text;
}

TEST_F(VariablesTest, SelfReferenceStopsAtABoundedDepth) {
  Set("USERNAME", "x$USERNAME$");
  // USERNAME is replaced once; the reference to itself inside the value is left as text, so the
  // expansion ends.
  EXPECT_EQ(ExpandVariables(ctx.VariableStore, "$USERNAME$"), "x$USERNAME$");
  EXPECT_EQ(GetExpandedVariable(ctx.VariableStore, "USERNAME"), "x$USERNAME$");
  EXPECT_EQ(ExpandVariablesQuoted(ctx.VariableStore, "$USERNAME$"), "\"x$USERNAME$\"");

  // Through other variables, doubling on every round.
  Set("P", "$Q$$Q$");
  Set("Q", "$P$$P$");
  // "$P$" gives "$Q$$Q$", and each "$Q$" gives "$P$$P$". That makes four references to P, which
  // stay because P is already being expanded.
  EXPECT_EQ(ExpandVariables(ctx.VariableStore, "$P$"), "$P$$P$$P$$P$");

  // A long chain without a cycle stops at the depth limit.
  for (size_t i = 0; i < 40; ++i) Set("L" + std::to_string(i), "$L" + std::to_string(i + 1) + "$");
  const std::string deep = ExpandVariables(ctx.VariableStore, "$L0$");
  // Each level moves one link along, so the reference left over names the link whose number is the
  // depth limit.
  EXPECT_EQ(deep, "$L" + std::to_string(TVariableManager::kMaxExpansionDepth) + "$");

  // Doubling without a cycle stops after a bounded amount of work.
  Set("D0", "ab");
  // D29 stands for 2^29 copies of "ab", a text of 1 GiB, so the expansion has to give up long
  // before the end.
  for (int i = 1; i < 30; ++i) {
    Set("D" + std::to_string(i),
        "$D" + std::to_string(i - 1) + "$$D" + std::to_string(i - 1) + "$");
  }
  const std::string big = ExpandVariables(ctx.VariableStore, "$D29$");
  // A substitution turns a reference of at most 5 characters, such as "$D29$", into at most 10.
  // The text thus grows by 5 or less each time, and 6 per substitution also covers the text it
  // began with.
  EXPECT_LE(big.size(), TVariableManager::kMaxSubstitutions * 6);
  // A reference still in the result shows that the limit ended the work and not the end of the
  // chain.
  EXPECT_NE(big.find("$D"), std::string::npos);
}

TEST_F(VariablesTest, QuotedExpansionKeepsEachValueOneOperand) {
  Set("A", "x");
  Set("Q", "say \"hi\"");
  Set("R", "$A$ and $Q$");
  struct Case {
    const char* text;
    const char* expanded;
  };
  // Each outer reference becomes one quoted operand with the quotes inside it doubled. The
  // references nested in R are expanded within that one pair of quotes and get none of their own;
  // an undefined reference is left without quotes.
  const Case cases[] = {
      {"$A$ = \"x\"", "\"x\" = \"x\""},
      {"$Q$", "\"say \"\"hi\"\"\""},
      {"$R$", "\"x and say \"\"hi\"\"\""},
      {"$MISSING$ = \"\"", "$MISSING$ = \"\""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ExpandVariablesQuoted(ctx.VariableStore, c.text), c.expanded) << c.text;
}

TEST_F(VariablesTest, CommandLineRuleInSilentMode) {
  struct Case {
    bool silent;
    std::vector<std::string> properties;
    const char* source;
    const char* result;
  };
  // A result of "1" means that the command line kept its value, "2" that the second write went
  // through.
  const Case cases[] = {
      {true, {"X", "1"}, "Initialization", "1"},
      {true, {"X", "1"}, "Inject Override Command Line", "2"},
      {false, {"X", "1"}, "Initialization", "2"},
      {false, {"X", "1"}, "Inject Override Command Line", "2"},
      // Found first as a value, and later as a name: still given on the command line.
      {true, {"Y", "X", "X", "1"}, "Initialization", "1"},
      // Found only as a value: not given.
      {true, {"Y", "X"}, "Initialization", "2"},
  };
  for (const Case& c : cases) {
    platform::FakePlatform fake_platform;
    RunContext run(fake_platform.Seams());
    run.SilentMode = c.silent;
    run.CommandLineProperties = c.properties;
    // X has to be defined before the write under test: an undefined variable is added even when
    // the command-line rule would protect it, and the cases would then all give "2".
    SetVariable(run, "X", "1", kInjectOverrideCommandLine);
    // The lower-case name checks that the rule, like the store, ignores case.
    SetVariable(run, "x", "2", c.source);
    EXPECT_EQ(GetVariable(run.VariableStore, "X"), c.result) << c.silent << " " << c.source;
  }
}

TEST(VariableFunctionsTest, StripDollars) {
  struct Case {
    const char* text;
    const char* name;
  };
  // A name comes back only from a text with "$" at both ends and none between; "$" is too short to
  // have two ends, and "$$" holds an empty name.
  for (const Case& c : {Case{"$A$", "A"}, Case{"$A$B$", ""}, Case{"A", ""}, Case{"$", ""},
                        Case{"$$", ""}, Case{"$A", ""}}) {
    EXPECT_EQ(StripDollars(c.text), c.name) << c.text;
  }
}

TEST(VariableFunctionsTest, TruthValues) {
  struct Case {
    const char* text;
    bool value;
  };
  // "-1" is the one number that counts as true, and blanks are not trimmed, so " TRUE" is false.
  for (const Case& c :
       {Case{"TRUE", true}, Case{"true", true}, Case{"TrUe", true}, Case{"-1", true},
        Case{"1", false}, Case{"FALSE", false}, Case{"", false}, Case{" TRUE", false}}) {
    EXPECT_EQ(TextToBool(c.text), c.value) << c.text;
  }
  EXPECT_EQ(BoolToText(true), "TRUE");
  EXPECT_EQ(BoolToText(false), "FALSE");
}

TEST(VariableFunctionsTest, Newlines) {
  EXPECT_EQ(ExpandNewlines("a$NEWLINE$b$newline$c"), "a\r\nb\r\nc");
  // Only the full "\r\n" pair is collapsed; a lone "\n" or "\r" stays as it is.
  EXPECT_EQ(CollapseNewlines("a\r\nb\nc\r"), "a$NEWLINE$b\nc\r");
}

TEST_F(VariablesTest, ExpandPathCollapsesBackslashPairs) {
  Set("TARGETDIR", "C:\\Program Files\\");
  Set("SHARE", "\\\\server\\share");
  struct Case {
    const char* path;
    const char* expanded;
  };
  // TARGETDIR ends in a backslash, so joining it to "\\bin" makes a pair that collapses to one.
  // Pairs are taken from left to right in a single pass: four backslashes leave two, and three
  // also leave two, one from the pair and one left over. A pair at the very start is kept for
  // network paths.
  const Case cases[] = {
      {"$TARGETDIR$\\bin", "C:\\Program Files\\bin"},
      {"$SHARE$\\dir", "\\\\server\\share\\dir"},
      {"\\\\server\\\\share", "\\\\server\\share"},
      {"a\\\\\\\\b", "a\\\\b"},
      {"a\\\\\\b", "a\\\\b"},
      {"plain", "plain"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExpandPath(ctx, c.path), c.expanded) << c.path;
  // ExpandPath switches the file functions to ANSI on each call, and the fake counts the switches.
  EXPECT_GT(fake.file_system.ansi_switches, 0);
}

TEST_F(VariablesTest, ExpandedVariableLookUps) {
  Set("A", "x");
  Set("B", "<$A$>");
  EXPECT_EQ(GetExpandedVariable(ctx.VariableStore, "B"), "<x>");
  EXPECT_EQ(GetExpandedVariable(ctx.VariableStore, "$B$"), "<x>");
  EXPECT_EQ(GetExpandedVariable(ctx.VariableStore, "NONE"), "");
  // The marker tells an undefined variable from an empty one, which GetExpandedVariable does not.
  EXPECT_EQ(GetExpandedVariableOrMarker(ctx.VariableStore, "$NONE$"), "$QUIBNX$");
  EXPECT_EQ(GetExpandedVariableOrMarker(ctx.VariableStore, "b"), "<x>");
}

TEST_F(VariablesTest, ExportAndImportAsCommaText) {
  Set("PLAIN", "v");
  // The comma, quotes and line break are characters that the comma text has to quote to get them
  // back unchanged.
  Set("TEXT", "a, \"b\"\r\nc");
  Set("EMPTY", "");
  const std::string text = ExportVariables(ctx.VariableStore);

  platform::FakePlatform other_platform;
  RunContext other(other_platform.Seams());
  // Defined only in the target store, to show that an import removes what was there before.
  SetVariable(other, "STALE", "x", "Initialization");
  ImportVariables(other.VariableStore, text);
  EXPECT_FALSE(VariableExists(other.VariableStore, "STALE"));
  for (const char* name : {"PLAIN", "TEXT", "EMPTY"}) {
    EXPECT_TRUE(VariableExists(other.VariableStore, name));
    EXPECT_EQ(GetVariable(other.VariableStore, name), GetVariable(ctx.VariableStore, name)) << name;
  }

  // B is the third item and has no value after it, so the import loop stops before it.
  ImportVariables(other.VariableStore, "A,1,B");
  EXPECT_EQ(GetVariable(other.VariableStore, "A"), "1");
  EXPECT_FALSE(VariableExists(other.VariableStore, "B"));
  // An empty text holds no pairs, yet the store is still cleared.
  ImportVariables(other.VariableStore, "");
  EXPECT_FALSE(VariableExists(other.VariableStore, "A"));
}

// A value worked out on its first read: every way of reading runs the computation once, before
// it answers, and later reads see the same value; asking whether the variable exists does not
// run it.
TEST_F(VariablesTest, DeferredValueIsWorkedOutOnceOnItsFirstRead) {
  struct Read {
    const char* how;
    // A plain function pointer: the lambdas capture nothing and get the run as their argument.
    std::string (*read)(RunContext&);
    const char* answer;
  };
  const Read reads[] = {
      {"look-up", [](RunContext& c) { return GetVariable(c.VariableStore, "glass"); }, "TRUE"},
      {"expansion", [](RunContext& c) { return ExpandVariables(c.VariableStore, "<$GLASS$>"); },
       "<TRUE>"},
      {"quoted expansion",
       [](RunContext& c) { return ExpandVariablesQuoted(c.VariableStore, "$GLASS$"); }, "\"TRUE\""},
      {"expanded look-up",
       [](RunContext& c) { return GetExpandedVariable(c.VariableStore, "$GLASS$"); }, "TRUE"},
      {"listing",
       [](RunContext& c) {
         const std::string all = ExportVariables(c.VariableStore);
         const size_t at = all.find("GLASS,");
         // Skips the 6 characters of "GLASS," and takes the 4 of "TRUE".
         return at == std::string::npos ? std::string() : all.substr(at + 6, 4);
       },
       "TRUE"},
      {"table",
       [](RunContext& c) {
         std::string value;
         // Reads the table itself, past the lookup functions, and must still find the value worked
         // out.
         c.VariableStore.Table().TryGetValue("GLASS", value);
         return value;
       },
       "TRUE"},
  };
  for (const Read& read : reads) {
    platform::FakePlatform platform;
    RunContext run(platform.Seams());
    SetVariable(run, "A", "1", "Initialization");
    int computed = 0;
    // Captured by reference, so the change further down would show if the computation ran a second
    // time.
    std::string system_answer = "TRUE";
    run.VariableStore.SetDeferredValue("GLASS", [&] {
      ++computed;
      return system_answer;
    });
    EXPECT_TRUE(VariableExists(run.VariableStore, "Glass")) << read.how;
    EXPECT_EQ(computed, 0) << read.how;
    EXPECT_EQ(read.read(run), read.answer) << read.how;
    EXPECT_EQ(computed, 1) << read.how;
    // The system changed its answer since: the variable keeps the value first read.
    system_answer = "FALSE";
    EXPECT_EQ(read.read(run), read.answer) << read.how;
    EXPECT_EQ(GetVariable(run.VariableStore, "GLASS"), "TRUE") << read.how;
    EXPECT_EQ(computed, 1) << read.how;
  }
}

// A variable written, cleared or replaced before anything read it never runs its computation.
TEST_F(VariablesTest, DeferredValueWrittenFirstIsNeverWorkedOut) {
  struct Write {
    const char* how;
    void (*write)(RunContext&);
    bool exists;
    const char* value;
  };
  // The self reference is blanked before it reaches the store, so it counts as an ordinary write
  // of empty text and does not read the old value.
  const Write writes[] = {
      {"set", [](RunContext& c) { SetVariable(c, "glass", "no", "Set Variable Action"); }, true,
       "no"},
      {"own reference", [](RunContext& c) { SetVariable(c, "GLASS", "$GLASS$", "x"); }, true, ""},
      {"cleared", [](RunContext& c) { ClearVariables(c.VariableStore); }, false, ""},
      {"imported", [](RunContext& c) { ImportVariables(c.VariableStore, "GLASS,imported"); }, true,
       "imported"},
  };
  for (const Write& write : writes) {
    platform::FakePlatform platform;
    RunContext run(platform.Seams());
    int computed = 0;
    run.VariableStore.SetDeferredValue("GLASS", [&] {
      ++computed;
      return std::string("TRUE");
    });
    write.write(run);
    EXPECT_EQ(VariableExists(run.VariableStore, "GLASS"), write.exists) << write.how;
    EXPECT_EQ(GetVariable(run.VariableStore, "GLASS"), write.value) << write.how;
    // The export reads all values, so a computation still waiting in the store would run here and
    // put "TRUE" in the text.
    EXPECT_EQ(ExportVariables(run.VariableStore).find("TRUE"), std::string::npos) << write.how;
    EXPECT_EQ(computed, 0) << write.how;
  }
}

// The listing keeps the order the store had when the value was set at once.
TEST_F(VariablesTest, DeferredValueKeepsItsPlaceInTheListing) {
  platform::FakePlatform platform;
  RunContext deferred(platform.Seams());
  for (int i = 0; i < 40; ++i) {
    // Both stores get GLASS between V19 and V20, one as a value and one as a computation. The
    // listings match only if the deferred one takes its place when it is registered and not when
    // the export first reads it.
    if (i == 20) {
      Set("GLASS", "TRUE");
      deferred.VariableStore.SetDeferredValue("GLASS", [] { return std::string("TRUE"); });
    }
    Set("V" + std::to_string(i), "x");
    SetVariable(deferred, "V" + std::to_string(i), "x", "Initialization");
  }
  EXPECT_EQ(ExportVariables(deferred.VariableStore), ExportVariables(ctx.VariableStore));
}

}  // namespace
}  // namespace qex
