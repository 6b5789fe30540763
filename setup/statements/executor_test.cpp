/*
 * Checks how the executor walks through a script and how it refreshes its own values between
 * statements. Most tests hand lines to Trace, which runs them and returns the variable T; as the
 * statements append letters to T, the text shows what ran and in which order. Tests that must
 * prepare the context in between call Load and Run themselves, then look at variables, the context
 * or the calls recorded by the fake host. The first group covers control flow, dialogs and
 * dispatch, the second the refresh.
 */
#include "setup/run/executor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "setup/statements/testing/script_test_fixture.h"

namespace qex {
namespace {

using ExecutorTest = ScriptTest;

// These append to T instead of replacing it, so kAddA followed by kAddB leaves "ab" and a repeated
// statement shows as a repeated letter.
constexpr char kAddA[] = "Set Variable|T|$T$a";
constexpr char kAddB[] = "Set Variable|T|$T$b";
constexpr char kAddE[] = "Set Variable|T|$T$e";

TEST_F(ExecutorTest, IfChainsRunTheFirstTrueBranchAndPassOverCommentedStatements) {
  struct Case {
    const char* x;
    const char* trace;
  };
  for (const Case& c : {Case{"1", "anz"}, Case{"2", "bmz"}, Case{"3", "cz"}}) {
    SCOPED_TRACE(c.x);
    // Lines starting with "#" are commented out and must not count as block markers. With X as 1,
    // a live "#Else" would end the branch before the nested "n". With X as 2, a live "#If" would
    // be false and send the run into the last Else, adding a "c" to "bmz".
    EXPECT_EQ(Trace({
                  std::string("Set Variable|X|") + c.x,
                  "If|X|0|1|",
                  "  Set Variable|T|$T$a",
                  "#Else",
                  "  If|X|0|1|",
                  "    Set Variable|T|$T$n",
                  "  #End",
                  "  End",
                  "Else If|X|0|2|",
                  "  Set Variable|T|$T$b",
                  "  Ignore",
                  "  If|X|0|9|",
                  "    Set Variable|T|$T$!",
                  "  Else",
                  "    Set Variable|T|$T$m",
                  "  End",
                  "#If|X|0|3|",
                  "Else",
                  "  Comment|text",
                  "  Set Variable|T|$T$c",
                  "End",
                  "Set Variable|T|$T$z",
              }),
              c.trace);
  }
}

TEST_F(ExecutorTest, ConditionsReadTheirVariableAndNegation) {
  struct Case {
    const char* value;
    const char* condition;
    const char* trace;
  };
  // The fields of a condition are variable, operator code, compared value and negation. With code
  // 1, "a2b" against "2" is true because the text contains it, while 123 against 2 compares two
  // integers and is false. A variable set to an empty text still counts as defined, so the negated
  // code 5 gives "b" for it.
  const Case cases[] = {
      // Both sides integers: code 1 compares for equality.
      {"123", "If|X|1|2|", "b"},
      {"a2b", "If|X|1|2|", "a"},
      {"a2b", "If|$X$|1|2|", "a"},
      {"a2b", "If|X|1|2|TRUE", "b"},
      // Code 5: the variable is defined.
      {"", "If|UNDEFINED|5||TRUE", "a"},
      {"", "If|X|5||TRUE", "b"},
      {"", "If|$X$|5||", "a"},
      // The variable's own references are expanded, and so is the compared value.
      {"$Y$", "If|X|0|$Y$|", "a"},
      {"v$Y$", "If|X|0|v7|", "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.value) + " " + c.condition);
    // Y is set before X so that a reference to it has a value to resolve to: "v$Y$" becomes "v7".
    EXPECT_EQ(Trace({"Set Variable|Y|7", std::string("Set Variable|X|") + c.value, c.condition,
                     kAddA, "Else", kAddB, "End"}),
              c.trace);
  }
}

TEST_F(ExecutorTest, FalseBranchCountsOnlyNestedIfBlocks) {
  // While the false branch is passed over, the inner If raises the depth and its End lowers it
  // again; the loop statements leave it alone. If a While or Repeat were counted as a block too,
  // the Else would seem to belong to it and "b" would be missing.
  EXPECT_EQ(Trace({"If|X|0|1|", "  If|X|0|2|", "  End", "  While|X|0|1|", "  Wend", "  Repeat",
                   "  Until|X|0|1|", kAddA, "Else", kAddB, "End", kAddE}),
            "be");
}

TEST_F(ExecutorTest, WhileAndRepeatLoopUntilTheirConditions) {
  // TRUE in the last field negates the condition, so the loop goes on for as long as T differs
  // from "aaa".
  EXPECT_EQ(Trace({"While|T|0|aaa|TRUE", kAddA, "Wend", kAddE}), "aaae");
  // T is empty only before the first round, so a single "a" is added. The commented Wend does not
  // close the loop.
  EXPECT_EQ(Trace({"While|T|0||", kAddA, "#Wend", "Wend", kAddE}), "ae");
  EXPECT_EQ(Trace({"While|T|0|x|", kAddA, "Wend", kAddE}), "e");
  // The Until is read after the body, so a Repeat runs at least once.
  EXPECT_EQ(Trace({"Repeat", kAddB, "Until|T|0|bbb|", kAddE}), "bbbe");
  // Nested loops: the inner loop runs to its end on each round of the outer one.
  EXPECT_EQ(Trace({"Set Variable|U|", "While|T|0|bbabba|TRUE", "  Set Variable|U|", "  Repeat",
                   "    Set Variable|U|$U$u", "    Set Variable|T|$T$b", "  Until|U|0|uu|",
                   "  Set Variable|T|$T$a", "Wend", kAddE}),
            "bbabbae");
}

TEST_F(ExecutorTest, BreakAfterALoopedRepeatLeavesTheEnclosingWhile) {
  // X stays 1, so the Break is the only way out of the While. By then the Repeat has ended at its
  // Until and must no longer be counted as an open loop; otherwise the Break would leave the
  // Repeat and the While would go round again.
  EXPECT_EQ(Trace({"Set Variable|X|1", "While|X|0|1|", "  Set Variable|U|", "  Repeat",
                   "    Set Variable|U|$U$r", "    Set Variable|T|$T$r", "  Until|U|0|rr|",
                   "  Set Variable|T|$T$-", "  Break", "  Set Variable|T|$T$!", "Wend", kAddE}),
            "rr-e");
}

TEST_F(ExecutorTest, BreakAndContinueActOnTheInnermostLoop) {
  // Continue starts the body again without evaluating the While's condition.
  EXPECT_EQ(Trace({"Set Variable|X|1", "While|X|0|1|", "  Set Variable|X|0", kAddA, "  If|T|0|aaa|",
                   "    Break", "  End", "  Continue", "  Set Variable|T|$T$!", "Wend", kAddE}),
            "aaae");
  // T is "r" in the first round, so Continue skips the "x". In the second round T is "rr", the "x"
  // is added, and the Until, which looks for an "x" within T, ends the loop.
  EXPECT_EQ(Trace({"Repeat", "  Set Variable|T|$T$r", "  If|T|0|r|", "    Continue", "  End",
                   "  Set Variable|T|$T$x", "Until|T|1|x|", kAddE}),
            "rrxe");
  // A Break inside a nested While leaves only that loop.
  EXPECT_EQ(Trace({"Repeat", "  While|X|0||", "    Set Variable|T|$T$w", "    Break", "  Wend",
                   "  Set Variable|T|$T$r", "Until|T|0|wrwr|", kAddE}),
            "wrwre");
}

TEST_F(ExecutorTest, BreakAndContinueCloseTheIfBlocksTheyLeave) {
  // After a GoTo no If is open, so an Else If met later is weighed as an If: it runs only when
  // the loop statements kept the count of open If branches right.
  struct Case {
    std::vector<std::string> script;
    const char* trace;
  };
  // In the first script the GoTo enters the outer If without opening it, the inner If opens one
  // and the Break has to close it. With none open, the Else If is weighed by itself, and as X is
  // empty it is true, which gives "abe". Were the inner If still counted, the Else If would look
  // like the end of a branch already run and be skipped, giving "ae".
  const Case cases[] = {
      {{"GoTo Label|in", "If|X|0|1|", "  Label|in", "  While|X|0||", "    If|X|0||", "      Break",
        "    End", "  Wend", kAddA, "Else If|X|0||", kAddB, "End", kAddE},
       "abe"},
      {{"GoTo Label|in", "If|X|0|1|", "  Label|in", "  Repeat", "    Set Variable|T|$T$r",
        "    If|T|0|r|", "      Continue", "    End", "  Until|T|0|rr|", kAddA, "Else If|X|0||",
        kAddB, "End", kAddE},
       "rrabe"},
      // The GoTo also forgets the If that was open when the loop began.
      {{"If|X|0||", "  While|X|0||", "    GoTo Label|in", "    Label|in", "    Break", "  Wend",
        kAddA, "Else If|X|0||", kAddB, "End", kAddE},
       "abe"},
  };
  // The fourth line differs from case to case, so it tells which script failed.
  for (const Case& c : cases) EXPECT_EQ(Trace(c.script), c.trace) << c.script[3];
}

// Labels are found without regard to case, as "TOP" and "top" show. In the first script two jumps
// back bring T to "aaa"; then the negated condition is false and the run goes on to the forward
// jump.
TEST_F(ExecutorTest, GoToLabelJumpsAndLeavesTheLoopsItJumpsOutOf) {
  // Backward, and forward onto a commented label (the run goes on after it).
  EXPECT_EQ(Trace({"Label|top", kAddA, "If|T|0|aaa|TRUE", "  GoTo Label|TOP", "End",
                   "GoTo Label|skip", kAddB, "#Label|Skip", kAddE}),
            "aaae");
  // Into the middle of a false If: its Else then skips to the End.
  EXPECT_EQ(Trace({"GoTo Label|inside", "If|X|0|1|", kAddA, "  Label|Inside", kAddB, "Else",
                   "  Set Variable|T|$T$!", "End", kAddE}),
            "be");
  // Out of a Repeat: the following Break belongs to the While.
  EXPECT_EQ(Trace({"While|X|0||", "  Repeat", "    GoTo Label|out", "  Until|X|0||", "  Label|out",
                   kAddA, "  Break", "Wend", kAddE}),
            "ae");
}

TEST_F(ExecutorTest, WizardLoopRunsItsDialogsInTheDirectionOfTheAnswers) {
  // The host records a dialog by its statement's index, counted from 0 in this list: one is 1, two
  // is 4, three is 5 and the dialog after the loop is 8. The Set Variable at 2 must not run inside
  // the loop, and the commented dialog at 3 must not be shown.
  const std::vector<std::string> script = {"Wizard Loop",
                                           "  Display Dialog|one|||||",
                                           "  Set Variable|T|$T$!",
                                           "  #Display Dialog|off|||||",
                                           "  Display Dialog|two|||||",
                                           "  Display Dialog|three|||||",
                                           "End",
                                           kAddE,
                                           "Display Dialog|after|||||"};
  struct Case {
    std::deque<int> answers;
    std::vector<int> shown;
  };
  // Answer 6 moves to the next dialog, 7 to the one before, and 2 leaves the loop, as does 7 on
  // the first dialog. So 6, 7, 6, 6, 6 shows 1, 4, 1 again, then 4 and 5. Each list ends with 8,
  // because the script goes on after the loop however it was left.
  const Case cases[] = {
      {{6, 7, 6, 6, 6}, {1, 4, 1, 4, 5, 8}},
      {{6, 2}, {1, 4, 8}},
      {{7}, {1, 8}},
      {{6, 5, 6}, {1, 4, 5, 8}},  // another answer keeps the direction
  };
  for (const Case& c : cases) {
    // The host outlives a Trace, so its calls and answers are set afresh for each case.
    host.calls.clear();
    host.dialogs.dialog_results = c.answers;
    EXPECT_EQ(Trace(script), "e");
    std::vector<std::string> expected;
    for (int index : c.shown) expected.push_back("DisplayDialog " + std::to_string(index));
    std::vector<std::string> shown;
    for (const std::string& call : host.calls) {
      if (call.starts_with("DisplayDialog")) shown.push_back(call);
    }
    EXPECT_EQ(shown, expected);
  }
  // The End of an If block inside the loop does not end it.
  host.calls.clear();
  EXPECT_EQ(Trace({"Wizard Loop", "  Display Dialog|one|||||", "  If|X|0||",
                   "    Set Variable|T|$T$!", "  End", "  Display Dialog|two|||||", "End", kAddE}),
            "e");
  // The inner End is at index 4 and dialog two at 5, so this call shows that the loop went on past
  // that End.
  EXPECT_TRUE(host.Called("DisplayDialog 5"));
}

TEST_F(ExecutorTest, EvaluateExpressionStoresItsResult) {
  // The result variable may be written as $T$ or as T. The operands are quoted, yet they are
  // compared as numbers: in text order "5" comes after "10" and the answer would be FALSE.
  EXPECT_EQ(Trace({"Set Variable|A|5", "Evaluate Expression|$A$ = \"5\" and $A$ < \"10\"|$T$"}),
            "TRUE");
  EXPECT_EQ(Trace({"Set Variable|A|5", "Evaluate Expression|$A$ > \"10\"|T"}), "FALSE");
  // An expression that cannot be parsed puts ERROR into the result variable.
  EXPECT_EQ(Trace({"Evaluate Expression|(|T"}), "ERROR");
}

TEST_F(ExecutorTest, TerminateStatementsEndTheRun) {
  EXPECT_EQ(Trace({kAddA, "Terminate Install", kAddB}), "a");
  // This statement sets no exit code, which is different from setting 0.
  EXPECT_FALSE(ctx.ExitCode.has_value());
  struct Case {
    const char* parameter;
    int code;
  };
  // The parameter is expanded before it is read as a number, so $CODE$ gives 42. A text that is no
  // number gives 0, and a negative code is kept.
  for (const Case& c : {Case{"7", 7}, Case{"seven", 0}, Case{"$CODE$", 42}, Case{"-3", -3}}) {
    // The context is shared by the cases, so a code left by the one before could hide that none
    // was set.
    ctx.ExitCode.reset();
    EXPECT_EQ(Trace({"Set Variable|CODE|42", kAddA,
                     std::string("Terminate with Exit Code|") + c.parameter, kAddB}),
              "a");
    EXPECT_EQ(ctx.ExitCode, c.code) << c.parameter;
  }
}

TEST_F(ExecutorTest, DispatchServesPlugInsFirstThenExactNames) {
  // Plug-in names are matched without case and come before built-in ones, so statements 0, 1, 2
  // and 4 go to plug-ins. Frobnicate at 3 is neither; it is passed over without a call and without
  // ending the run.
  Load({"my plug|args", "display dialog|x", "Display Dialog|y|||||", "Frobnicate|z",
        "DISPLAY DIALOG|w"},
       "[plug-ins]\nMy Plug\nDisplay dialog\n");
  host.dialogs.dialog_results = {6};
  // The plug-in list names "Display dialog": every spelling of it goes to the plug-in.
  Run();
  EXPECT_EQ(host.calls, (std::vector<std::string>{"RunPlugInStatement 0", "RunPlugInStatement 1",
                                                  "RunPlugInStatement 2", "RunPlugInStatement 4",
                                                  "HideTrayIcon", "FreeDialogs"}));
  host.calls.clear();
  // With no plug-in list, a built-in statement needs its exact spelling: the lower-case line at 0
  // does nothing and the one at 1 shows its dialog.
  Load({"display dialog|x", "Display Dialog|y|||||", "Frobnicate|z"});
  Run();
  EXPECT_TRUE(host.Called("DisplayDialog 1"));
  EXPECT_FALSE(host.Called("DisplayDialog 0"));
}

TEST_F(ExecutorTest, RegistryStatementsReadIntoTheirResultVariables) {
  fake.registry.PutString(platform::RootKey::kCurrentUser, "Software\\Vendor", "Name", "value");
  // Root number 1 selects the current user's keys, where the value was stored. Reading a missing
  // value leaves M empty, while Check Registry answers NO$VALUE for the same name; the lone dollar
  // sign in it survives the expansion into T.
  EXPECT_EQ(Trace({"Read Registry|R|1|Software\\Vendor|Name",
                   "Read Registry|M|1|Software\\Vendor|Missing",
                   "Check Registry|C|1|Software\\Vendor|Missing", "Set Variable|T|$R$,$M$,$C$"}),
            "value,,NO$VALUE");
}

TEST_F(ExecutorTest, StatementCallbackSeesEachStatementAndCanEndTheRun) {
  Load({kAddA, "#Set Variable|T|$T$!", kAddB, kAddE});
  // Names and values alternate in this list. T starts as an empty text, so that "$T$a" expands to
  // "a".
  ctx.CommandLineProperties = {"T", ""};
  std::vector<int> seen;
  // Statements are numbered from 1 and the commented one keeps its number without being reported,
  // hence 1, 3, 4. The callback comes before the statement, so returning false at 4 keeps the "e"
  // out of T.
  EXPECT_EQ(Run([&](int number) {
              seen.push_back(number);
              return number < 4;
            }),
            RunEnd::kStopped);
  EXPECT_EQ(seen, (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(Var("T"), "ab");
  // A stopped run still does its closing work.
  EXPECT_TRUE(host.Called("FreeDialogs"));
}

}  // namespace
}  // namespace qex

namespace qex {
namespace {

using RefreshTest = ScriptTest;

TEST_F(RefreshTest, RunValuesAreReadAgainBeforeEachStatement) {
  // The script never sets ABORT, DATE or TIME. The refresh before the second statement fills them
  // in, ABORT from the variable written just before and the other two from the fake clock.
  EXPECT_EQ(Trace({"Set Variable|Quib_IsCancelled|TRUE", "Set Variable|T|$ABORT$ $DATE$ $TIME$"}),
            "TRUE 12/12/2026 14:30:05");
  // A write takes effect at the next refresh, so the last statement is needed for QUIBLOGO to
  // reach the context.
  EXPECT_EQ(Trace({"Set Variable|TITLE|Other", "Set Variable|QUIBLOGO|true", "Set Variable|T|x"}),
            "x");
  EXPECT_EQ(ctx.ProductTitle, "Other");
  EXPECT_TRUE(ctx.TitleFlag);
}

// Between statements (in the callback, which runs after the round's refresh) the variables the
// refresh reads or sets are written the ways the run's other parts write them: a statement that
// writes only other variables leaves the refresh nothing to do, and each of these writes is seen
// by the next one.
TEST_F(RefreshTest, EveryWriteOfARefreshedVariableReachesTheNextRefresh) {
  struct Step {
    const char* what;
    std::function<void()> write;
    std::function<void()> check;
  };
  // The steps share one run, so their order counts: the second expects SILENT to be still on after
  // an unrelated write, and the third turns it off under a lower-case name.
  const std::vector<Step> steps = {
      {"SetVariable", [&] { SetVariable(ctx, "SILENT", "TRUE", "Test"); },
       [&] { EXPECT_TRUE(ctx.SilentMode); }},
      {"another variable", [&] { SetVariable(ctx, "OTHER", "1", "Test"); },
       [&] { EXPECT_TRUE(ctx.SilentMode); }},
      {"UpdateVariable, any case", [&] { UpdateVariable(ctx, "silent", "FALSE", "Test"); },
       [&] { EXPECT_FALSE(ctx.SilentMode); }},
      {"the table directly",
       [&] {
         ctx.VariableStore.Lock(true);
         // This write goes past SetVariable and UpdateVariable, so the refresh has to notice a
         // change made in the table itself.
         ctx.VariableStore.Table().SetValue("Quib_IsCancelled", "TRUE");
         ctx.VariableStore.Unlock(true);
       },
       [&] { EXPECT_EQ(Var("ABORT"), "TRUE"); }},
      {"a variable the refresh sets", [&] { SetVariable(ctx, "DATE", "then", "Test"); },
       [&] { EXPECT_EQ(Var("DATE"), "12/12/2026"); }},
      {"imported (as after a plug-in)",
       [&] {
         // The whole store is written back with TITLE added at the end, so one import touches the
         // refreshed variables together.
         ImportVariables(ctx.VariableStore, ExportVariables(ctx.VariableStore) + ",TITLE,Imported");
       },
       [&] {
         EXPECT_EQ(ctx.ProductTitle, "Imported");
         EXPECT_EQ(Var("TIME"), "14:30:05");
       }},
  };
  // There is one statement more than there are steps, because a write is checked in the following
  // callback and the last one needs a callback too.
  std::vector<std::string> script(steps.size() + 1, "Comment|nothing");
  Load(script);
  size_t step = 0;
  EXPECT_EQ(Run([&](int n) {
              // The previous callback raised step after its write, so step - 1 is the write that
              // the refresh has just seen. At the first statement there is none to check.
              if (n > 1) {
                SCOPED_TRACE(steps[step - 1].what);
                steps[step - 1].check();
              }
              if (step < steps.size()) steps[step++].write();
              return true;
            }),
            RunEnd::kFinished);
  // A run that ended early would have skipped checks without failing, so the count is compared as
  // well.
  EXPECT_EQ(step, steps.size());
}

TEST_F(RefreshTest, MessagesArePumpedWhenTimeHasPassed) {
  const std::vector<std::string> script = {"Set Variable|T|a", "Set Variable|T|b",
                                           "Set Variable|T|c"};
  Trace(script);
  EXPECT_EQ(host.dialogs.pumps, 0);
  // From here the fake clock moves on in steps of 200, enough for messages to be pumped between
  // statements.
  fake.clock.tick_step = 200;
  Trace(script);
  EXPECT_GT(host.dialogs.pumps, 0);
}

TEST_F(RefreshTest, ShownDialogGetsProgressChanges) {
  host.dialogs.dialog_shown = true;
  EXPECT_EQ(Trace({"Set Variable|PROGRESSTEXT|Copying", "Set Variable|PROGRESS|50",
                   "Set Variable|T|done"}),
            "done");
  std::vector<std::string> shown;
  for (const std::string& call : host.calls) {
    if (call.starts_with("ShowProgress")) shown.push_back(call);
  }
  // The refresh before the second statement finds the new text and no progress yet, shown as 0;
  // the one before the third finds 50. The refresh before the first statement makes no call, as
  // there is nothing to show.
  EXPECT_EQ(shown, (std::vector<std::string>{"ShowProgress Copying 0", "ShowProgress Copying 50"}));
}

// A PROGRESS that is no number (here from the command line, which no statement checks) shows
// as 0 instead of ending the run.
TEST_F(RefreshTest, ProgressThatIsNoNumberShowsAsZero) {
  host.dialogs.dialog_shown = true;
  Load({"Set Variable|T|done"});
  ctx.CommandLineProperties = {"T", "", "PROGRESS", "x", "PROGRESSTEXT", "Copying"};
  EXPECT_EQ(Run(), RunEnd::kFinished);
  EXPECT_EQ(Var("T"), "done");
  EXPECT_TRUE(host.Called("ShowProgress Copying 0"));
}

TEST_F(RefreshTest, NewOverrideCacheIsTriedOnce) {
  EXPECT_EQ(Trace({"Set Variable|OVERRIDECACHE|D:\\cache", "Set Variable|T|$OVERRIDECACHE$",
                   "Set Variable|T|$T$"}),
            "D:\\cache\\");
  // Two refreshes follow the write, but the folder is tried once. As it is accepted, the bootstrap
  // runs again and OVERRIDECACHE gains its closing backslash.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"TryCacheFolder D:\\cache", "RunBootstrap",
                                                  "HideTrayIcon", "FreeDialogs"}));
  // A folder that is refused empties the variable; the brackets make the empty text visible.
  host.cache.cache_folder_ok = false;
  EXPECT_EQ(Trace({"Set Variable|OVERRIDECACHE|Q:\\", "Set Variable|T|[$OVERRIDECACHE$]"}), "[]");
}

TEST_F(RefreshTest, UninstallLinkAndEngineCacheFollowTheCacheMode) {
  // The link names the program itself, whatever the script wrote into EXEFILE.
  fake.processes.module_paths[nullptr] = "E:\\media\\setup.exe";
  // ALLUSERS as FALSE puts the cache under the current user's local application data, which is why
  // both expected paths begin there.
  const std::vector<std::string> script = {"Set Variable|EXEFILE|E:\\media\\other.exe",
                                           "Set Variable|ALLUSERS|FALSE",
                                           "Set Variable|T|$UNINSTALLLINK$|$ENGINECACHE$"};
  Trace(script);
  EXPECT_EQ(
      Var("UNINSTALLLINK"),
      "C:\\Users\\u\\AppData\\Local\\Ostwick\\{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}\\setup.exe");
  EXPECT_EQ(Var("ENGINECACHE"),
            "C:\\Users\\u\\AppData\\Local\\Ostwick\\{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}\\");
  // In cache mode 3 the link is the program of this command without its quotes and argument, and
  // ENGINECACHE is that program's folder.
  host.cache.uninstall_command = "\"C:\\Program Files\\Demo\\uninst.exe\" /remove";
  // Values from the first run must not carry over into the second. Clearing drops EXEDIR too, so
  // it is set again.
  ClearVariables(ctx.VariableStore);
  SetVariable(ctx, "EXEDIR", "C:\\media\\", "Test");
  Load(script, "cache mode = 3\n");
  Run();
  EXPECT_EQ(Var("UNINSTALLLINK"), "C:\\Program Files\\Demo\\uninst.exe");
  EXPECT_EQ(Var("ENGINECACHE"), "C:\\Program Files\\Demo\\");
}

}  // namespace
}  // namespace qex
