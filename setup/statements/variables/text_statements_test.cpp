/*
 * Runs the four text statements as scripts and compares the variables they leave behind. Tables
 * cover splitting and replacing; single tests cover failures, case conversion and translation.
 * Where a value must reach a statement unexpanded or with real line breaks, it enters as a
 * command-line property, because "Set Variable" would expand its references first.
 */
#include "setup/statements/variables/text_statements.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/statements/testing/script_test_fixture.h"

namespace qex {
namespace {

using TextStatementsTest = ScriptTest;

TEST_F(TextStatementsTest, ParseStringTable) {
  struct Case {
    std::string text, separator, mode, trim, ignore_case, left, right;
  };
  // The separator column holds the count in modes 2 and 3: count 2 cuts "a.b.c" behind "a." in
  // mode 2 and before ".c" in mode 3. Mode 4 is unknown and empties both parts. In the last row
  // text and separator both expand to ";", so nothing is left on either side.
  const std::vector<Case> cases = {
      {"a.b.c", ".", "0", "", "", "a", "b.c"},
      {"a.b.c", ".", "1", "", "", "a.b", "c"},
      {"a.b.c", ";", "0", "", "", "a.b.c", ""},
      {"a.b.c", ";", "1", "", "", "", "a.b.c"},
      {"a.b.c", "", "0", "", "", "a.b.c", ""},
      {"aXbxc", "x", "0", "", "", "aXb", "c"},
      {"aXbxc", "x", "0", "", "TRUE", "a", "bxc"},
      {"aXbxc", "X", "1", "", "true", "aXb", "c"},
      {"a.b.c", "2", "2", "", "", "a.", "b.c"},
      {"a.b.c", "0", "2", "", "", "", "a.b.c"},
      {"a.b.c", "9", "2", "", "", "a.b.c", ""},
      {"a.b.c", "2", "3", "", "", "a.b", ".c"},
      {"a.b.c", "0", "3", "", "", "a.b.c", ""},
      // A count as long as the text takes it whole, as a longer one does.
      {"a.b.c", "5", "3", "", "", "", "a.b.c"},
      {"a.b.c", "9", "3", "", "", "", "a.b.c"},
      {"a.b.c", "two", "2", "", "", "", ""},
      {"a.b.c", "two", "3", "", "", "", ""},
      {"a.b.c", ".", "4", "", "", "", ""},
      {" a . b ", ".", "0", "TRUE", "", "a", "b"},
      {" a . b ", ".", "0", "FALSE", "", " a ", " b "},
      {"C:\\\\dir\\\\x.txt", "\\", "1", "", "", "C:\\dir", "x.txt"},
      {"$SEP$", "$SEP$", "0", "", "", "", ""},
  };
  for (const Case& c : cases) {
    // The targets are written "left" and "Right" but are read back in upper case, the form in
    // which the statement stores them.
    Trace({"Set Variable|SEP|;", "Parse String|" + c.text + "|" + c.separator + "|left|Right|" +
                                     c.mode + "|" + c.trim + "|" + c.ignore_case});
    EXPECT_EQ(Var("LEFT"), c.left) << c.text << " mode " << c.mode << " " << c.separator;
    EXPECT_EQ(Var("RIGHT"), c.right) << c.text << " mode " << c.mode << " " << c.separator;
  }
}

TEST_F(TextStatementsTest, ParseStringModeThatIsNoNumberFailsTheStatement) {
  // "zero" is not accepted as a mode; the statement fails and the script stops before T is set.
  Trace({"Parse String|a.b|.|L|R|zero|FALSE|FALSE", "Set Variable|T|went on"});
  EXPECT_EQ(Var("T"), "");
  EXPECT_EQ(ctx.ExitCode, 11);
  // Empty part names store nothing.
  Trace({"Parse String|a.b|.||R|0|FALSE|FALSE"});
  EXPECT_EQ(Var("R"), "b");
}

TEST_F(TextStatementsTest, ReplaceStringTable) {
  struct Case {
    std::string value, find, replacement, ignore_case, every, expected;
  };
  // The "aaa" row would not end if inserted text were searched again. Rows with an empty search
  // text, or one longer than the value, leave the value unchanged.
  const std::vector<Case> cases = {
      {"one two one", "one", "1", "FALSE", "FALSE", "1 two one"},
      {"one two one", "one", "1", "FALSE", "TRUE", "1 two 1"},
      {"One two one", "one", "1", "FALSE", "TRUE", "One two 1"},
      {"One two ONE", "one", "1", "TRUE", "TRUE", "1 two 1"},
      {"aaa", "a", "aa", "FALSE", "TRUE", "aaaaaa"},
      {"abc", "", "x", "FALSE", "TRUE", "abc"},
      {"abc", "abcd", "x", "FALSE", "TRUE", "abc"},
      {"", "a", "x", "FALSE", "TRUE", ""},
      {"line1$NEWLINE$line2$NEWLINE$line3", "$NEWLINE$", ", ", "FALSE", "TRUE",
       "line1, line2, line3"},
      {"a-b", "-", "$NEWLINE$", "FALSE", "TRUE", "a$NEWLINE$b"},
  };
  for (const Case& c : cases) {
    // $NEWLINE$ in a Set Variable value stays as written; the test stores real line breaks.
    Load({"Replace String|$v$|" + c.find + "|" + c.replacement + "|" + c.ignore_case + "|" +
          c.every});
    // The list pairs a name with its value. ExpandNewlines turns the markers into line breaks, and
    // the statement has to turn them back before it compares.
    ctx.CommandLineProperties = {"V", ExpandNewlines(c.value)};
    Run();
    EXPECT_EQ(Var("V"), c.expected) << c.value << " " << c.find;
  }
}

TEST_F(TextStatementsTest, ConvertCaseExpandsThePathFirst) {
  // The value still holds a reference and doubled backslashes; letters of the ANSI code page
  // change case too.
  Load({"Set Variable|DIR|c:\\Prog", "Convert Case|T|TRUE"});
  // $DIR$ gives "c:\Prog", the doubled backslash collapses to one, and only then do letters
  // change: byte e4 becomes c4 and e9 becomes c9.
  ctx.CommandLineProperties = {"T", "$DIR$\\\\Sub\\x\xe4\xe9"};
  Run();
  EXPECT_EQ(Var("T"), "C:\\PROG\\SUB\\X\xc4\xc9");
  // NEW has not been set before; converting it still creates the variable.
  Trace({"Set Variable|T|MiXeD", "Convert Case|T|FALSE", "Convert Case|NEW|TRUE"});
  EXPECT_EQ(Var("T"), "mixed");
  EXPECT_TRUE(VariableExists(ctx.VariableStore, "NEW"));
}

TEST_F(TextStatementsTest, LocalizationVariableTranslatesByItsName) {
  // With no run language set, the text is not translated but its references still expand.
  EXPECT_EQ(Trace({"Set Variable|N|5", "Localization Variable|$T$|$N$ files"}), "5 files");
  // The key uses the bare name T although the script writes "$T$".
  ctx.Translations.Keys.Add("Velmoran$T$Velmoran");
  // The original is listed with "$N$" in it, so the lookup has to come before expansion; "5 files"
  // would not match.
  ctx.Translations.Originals = {"$N$ files"};
  ctx.Translations.Translated = {"$N$ Dateien"};
  EXPECT_EQ(Trace({"Set Variable|LANGUAGE|German", "Set Variable|N|5",
                   "Localization Variable|$T$|$N$ files"}),
            "5 Dateien");
}

}  // namespace
}  // namespace qex
