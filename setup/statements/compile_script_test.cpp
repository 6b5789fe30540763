/*
 * Checks the script compiler from source text to result. Each script is written in short form,
 * turned into setup source, parsed by the packer's own parser and compiled against the full
 * built-in catalogue. A table pairs scripts with the expected result and message, and a second
 * test looks at the labels and variables a compile leaves in the context. The statements are only
 * checked, not run, so the paths and addresses in them need not exist.
 */
#include "setup/script/compile_script.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/fake/fake_platform.h"
#include "setup/statements/built_in_statements.h"
#include "setup/variables/variables.h"
#include "tools/packer/setup_source.h"

namespace qex {
namespace {

// A statement per entry: "Name|parameter 1|parameter 2..."; a leading "C:" comments it out.
std::string Source(std::initializer_list<std::string> statements) {
  // Writes the layout the packer's parser reads: the name on its own line, then the flag, then one
  // indented bar line per parameter. "C:Label|HERE" becomes "Label", "  flag = C" and "  |HERE".
  std::string source = "[statements]\n";
  for (std::string statement : statements) {
    const bool commented = statement.starts_with("C:");
    // The marker must go before the fields are split, or it would become part of the statement
    // name.
    if (commented) statement.erase(0, 2);
    std::istringstream fields(statement);
    std::string field;
    std::getline(fields, field, '|');
    source += field + "\n";
    if (commented) source += "  flag = C\n";
    while (std::getline(fields, field, '|')) source += "  |" + field + "\n";
    // getline yields no field after a final bar, so the empty last parameter is added by hand.
    // "Read Registry|" has one empty parameter; "Web Media Block||" gets one from the loop and one
    // from here, two in all.
    if (statement.ends_with("|")) source += "  |\n";
  }
  return source;
}

// Holds one context that every compile in a test shares, so a later compile starts with whatever
// an earlier one left there.
class CompileScriptTest : public ::testing::Test {
 protected:
  // The result is -1 for a script that compiles, the index of the failing statement counted from
  // 0, or kBlockCountMismatch when the blocks do not balance. The text that belongs to the result
  // goes into message.
  int Compile(std::initializer_list<std::string> statements, std::string& message) {
    ctx.Script = packer::ParseSetupSource(Source(statements), "test.qxs");
    return CompileScript(ctx, BuiltInStatements(), message);
  }

  // The context is built from the fake's seams, and members are initialised in the order they are
  // declared, so the fake has to stay above it.
  platform::FakePlatform fake;
  RunContext ctx{fake.Seams()};
};

TEST_F(CompileScriptTest, ResultsAndMessages) {
  // Messages are compared whole, so a change of wording in the compiler has to be made here as
  // well.
  const std::string ok = kScriptCompiledMessage;
  const std::string required = "Variable required";
  const std::string if_scope = "IF conditional closed outside of LOOP scope";
  const std::string while_scope = "WHILE loop closed outside of CONDITIONAL or REPEAT loop scope";
  const std::string repeat_scope = "REPEAT loop closed outside of CONDITIONAL or WHILE loop scope";
  const std::string wizard = "Statements other than DISPLAY DIALOG not allowed inside WIZARD LOOP";
  struct Case {
    // An initializer_list does not own its strings. They live as long as the table because each
    // row is initialised in place; a Case copied out of it would still point at the table's
    // strings.
    std::initializer_list<std::string> statements;
    int result;
    std::string message;
  };
  // Rows share a context and must not depend on each other. The row that sets Later with $FALSE at
  // the end expects "Variable not defined: Later" although the two rows before it compile with
  // Later known, so variables of one compile must not reach the next. An index example: in
  // "Repeat", "Until|X|5", "Continue" the loop is closed by statement 1, so Continue fails as
  // statement 2.
  const Case cases[] = {
      {{}, -1, ok},
      {{"Set Variable|X", "If|X|1|y", "While|X|1|y", "Repeat", "If|X|5", "Break", "Continue", "End",
        "Until|X|5", "Wend", "End", "Label|Done", "GoTo Label|done"},
       -1,
       ok},
      // Block structure.
      {{"End"}, 0, if_scope},
      {{"Set Variable|X", "If|X|5", "While|X|5", "End", "Wend"}, 3, if_scope},
      {{"Wend"}, 0, while_scope},
      {{"Set Variable|X", "While|X|5", "If|X|5", "Wend", "End"}, 3, while_scope},
      {{"Until|X|5"}, 0, repeat_scope},
      {{"Set Variable|X", "Repeat", "While|X|5", "Until|X|5", "Wend"}, 3, repeat_scope},
      {{"Break"}, 0, "Break not allowed outside of LOOP scope"},
      {{"Repeat", "Until|X|5", "Continue"}, 2, "Continue not allowed outside of LOOP scope"},
      {{"Set Variable|X", "If|X|5", "Label|Inner", "End"},
       2,
       "LABEL statements cannot be nested inside loops/conditionals"},
      {{"C:If|X|5", "C:End", "C:End"}, -1, ok},
      {{"Set Variable|X", "While|X|5", "If|X|5", "Break", "End", "Wend"}, -1, ok},
      // The End after a Wizard Loop's End is not checked against the If stacks: the flag holds
      // until the next If.
      {{"Set Variable|X", "If|X|5", "Wizard Loop", "End", "While|X|5", "End", "Wend"}, -1, ok},
      {{"Set Variable|X", "If|X|5", "Wizard Loop", "End", "If|X|5", "While|X|5", "End", "Wend",
        "End"},
       6,
       if_scope},
      // Block counts.
      {{"Set Variable|X", "If|X|5"}, kBlockCountMismatch, "Insufficient END statements"},
      {{"Wizard Loop", "End", "End"}, kBlockCountMismatch, "Too many END statements"},
      {{"While|X|5"}, kBlockCountMismatch, "Insufficient WEND statements"},
      {{"Repeat"}, kBlockCountMismatch, "Insufficient UNTIL statements"},
      // Labels, commented ones included.
      {{"Label|Here", "C:Label|HERE"}, 1, "LABEL re-defined: HERE"},
      {{"GoTo Label|There"}, 0, "LABEL undefined: There"},
      {{"GoTo Label|There", "C:Label|there"}, -1, ok},
      // Result variables: required, then defined for later statements.
      {{"Read Registry|"}, 0, required},
      {{"Get File Version|R|"}, 0, required},
      {{"Check Service|a|b|"}, 0, required},
      {{"Find All Files|a|b|c|"}, 0, required},
      {{"Read Registry|R", "Get Environment|a|E", "Check Service|a|b|S", "Find All Files|a|b|c|F",
        "Convert Case|r", "Convert Path|E", "Extract Path|s", "Replace String|f"},
       -1,
       ok},
      // A result named as $NAME$ defines NAME, the variable the statement writes.
      {{"Check Disk Space|$FREE$|C:\\|1", "If|FREE|1|x", "End", "Get Temporary File|$T$",
        "Convert Case|T", "Set Variable|$S$$QUIB$QUIB$TRUE", "Convert Case|S"},
       -1,
       ok},
      {{"Mathematics|a|b|1|"}, 0, required},
      {{"Mathematics|a|b|13|", "Mathematics|a|b|14|M", "Convert Case|M"}, -1, ok},
      {{"Read from Text File|a|"}, 0, required},
      {{"Read from Text File|a|T|U", "Convert Case|T", "Convert Case|U"}, -1, ok},
      {{"Parse String|a|b||"}, 0, required},
      {{"Parse String|a|b||P", "Convert Case|P"}, -1, ok},
      {{"Set Variable|"}, 0, required},
      {{"Set Variable|$QUIB$QUIB$TRUE"}, 0, required},
      // "Get IIS Property" writes parameter 6; parameter 1 is a truth value.
      {{"Get IIS Property|TRUE||1||N|"}, 0, required},
      {{"Get IIS Property|||1||N|$IP$", "If|IP|1|x", "End"}, -1, ok},
      {{"Get IIS Property|TRUE||1||N|IP", "Convert Case|TRUE"}, 1, "Variable not defined: TRUE"},
      {{"Run Program|a|b|c|d|RP", "MessageBox|a|b|c|d|MB", "Apply Patch|AP",
        "Run Program As|||||||", "Convert Case|RP", "Convert Case|MB", "Convert Case|AP"},
       -1,
       ok},
      // Variables that must be known when the statement is checked.
      {{"Convert Case|Later", "Set Variable|Later"}, 0, "Variable not defined: Later"},
      {{"Convert Case|Later", "Set Variable|Later$QUIB$QUIB$TRUE"}, -1, ok},
      {{"Convert Case|Later", "C:Set Variable|Later$QUIB$QUIB$TRUE"}, -1, ok},
      {{"Convert Case|Later", "Set Variable|Later$QUIB$QUIB$FALSE"},
       0,
       "Variable not defined: Later"},
      {{"Convert Case|TARGETDIR", "Convert Case|Quib_timeout"}, -1, ok},
      // Conditions.
      {{"If|", "End"}, 0, required},
      {{"If|Nope|1|x", "End"}, 0, "Variable not defined: Nope"},
      {{"If|$TITLE$|1|$NOPE$", "End"}, 0, "Variable not defined: $NOPE$"},
      {{"While|TITLE|1|NOPE", "Wend"}, -1, ok},
      {{"Repeat", "Until|Nope|5"}, -1, ok},
      {{"Set Variable|X", "If|X|1|x", "Else If|$Y$|1|x", "End"}, 2, "Variable not defined: $Y$"},
      // Statements with their own checks.
      {{"Evaluate Expression|\"a\" = \"b\"|"}, 0, required},
      {{"Evaluate Expression|\"a\" ~ \"b\"|E"},
       0,
       "Syntax error in expression. Please review the help topic \"Evaluate Expression\" for the "
       "correct syntax."},
      {{"Evaluate Expression|$X$ = \"b\" and (\"1\" < \"2\")|E", "Convert Case|E"}, -1, ok},
      {{"Display Dialog|"}, 0, "Dialog name not specified"},
      {{"Display Dialog|welcome|D|x|Nope"}, 0, "Variable not defined: Nope"},
      {{"Display Dialog|welcome|D|x|$TITLE$", "Convert Case|D"}, -1, ok},
      {{"System Restore|TRUE|x|"}, 0, required},
      {{"System Restore|FALSE|x|", "System Restore|-1|x|SR", "Convert Case|SR"}, -1, ok},
      {{"Delete Files|a|b|FALSE|0"}, 0, "At least one delete mode must be selected"},
      {{"Delete Files|a|b|FALSE|true"}, -1, ok},
      {{"Install Files|a|b|"},
       0,
       "A target folder must be specified for files that are being installed.\rThe value "
       "$TARGETDIR$ represents the destination folder chosen by the user."},
      {{"Install Files|a|b|$TARGETDIR$"}, -1, ok},
      {{"Web Media Block|a*b.bin|http://x"}, 0, "Web Media Block name must be a legal file name"},
      {{"Web Media Block|a.bin|"}, 0, "Web Media Block must have at least one download URL"},
      {{"Web Media Block|a?.bin|"}, 0, "Web Media Block must have at least one download URL"},
      {{"Web Media Block|C:\\web\\a.bin|http://x", "Web Media Block||"}, -1, ok},
      // Wizard loops hold dialogs only.
      {{"Wizard Loop", "Display Dialog|a|||", "Comment", "Ignore", "C:Set Variable|X", "End",
        "Set Variable|Y"},
       -1,
       ok},
      {{"Wizard Loop", "Display Dialog|a|||", "Set Variable|X", "End"}, 2, wizard},
      {{"Wizard Loop", "Wizard Loop", "End", "End"}, 1, wizard},
  };
  for (const Case& c : cases) {
    std::string message;
    const int result = Compile(c.statements, message);
    std::string listing;
    // Joins the script into one line, such as "Repeat; Until|X|5; Continue; ", so that a failed
    // expectation shows which row it belongs to.
    for (const std::string& statement : c.statements) listing += statement + "; ";
    EXPECT_EQ(result, c.result) << listing;
    EXPECT_EQ(message, c.message) << listing;
  }
}

// A compile replaces the variables of the context with its own set and leaves the labels behind
// for later use.
TEST_F(CompileScriptTest, LeavesLabelsAndCompilationVariables) {
  // Set before the compile to prove that it is dropped: the check below expects it to be gone.
  SetVariable(ctx, "LEFTOVER", "x", "Initialization");
  std::string message;
  // The checks that follow only make sense after a successful compile, so a failure here ends the
  // test.
  ASSERT_EQ(Compile({"Label|Start", "C:Label|Other", "Read Registry|result"}, message), -1);
  // Labels are kept in upper case and in script order, and a label on a commented statement counts
  // too.
  EXPECT_EQ(ctx.ScriptLabels.Lines(), (std::vector<std::string>{"START", "OTHER"}));
  EXPECT_FALSE(VariableExists(ctx.VariableStore, "LEFTOVER"));
  EXPECT_TRUE(VariableExists(ctx.VariableStore, "RESULT"));
  // These variables come from the compile and not from the script, which is why a row of the table
  // above can use Quib_timeout without setting it.
  EXPECT_EQ(GetVariable(ctx.VariableStore, "NATIVE_ROLLBACK"), "TRUE");
  EXPECT_EQ(GetVariable(ctx.VariableStore, "NATIVE_ERROR"), "PROMPT");
  EXPECT_EQ(GetVariable(ctx.VariableStore, "NATIVE_PROGRESS"), "0");
  EXPECT_EQ(GetVariable(ctx.VariableStore, "Quib_TIMEOUT"), "FALSE");
  // Existence is checked on its own because the expected value is empty and would say little by
  // itself.
  EXPECT_TRUE(VariableExists(ctx.VariableStore, "SAVEDATA"));
  EXPECT_EQ(GetVariable(ctx.VariableStore, "SAVEDATA"), "");
}

}  // namespace
}  // namespace qex
