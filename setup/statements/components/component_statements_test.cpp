/*
 * Runs short scripts of component statements and checks the component table, the script variables
 * and the saved selections file. The scripts usually collect their results in the variable T,
 * which the test compares as one string. Expected values depend on the starting components set up
 * by Steps or on definitions in the test itself. Some statements deliberately use another case or
 * an undefined name to show how names are matched.
 */
#include "setup/statements/components/component_statements.h"

#include <gtest/gtest.h>

#include "setup/components/component_table.h"
#include "setup/statements/testing/script_test_fixture.h"

namespace qex {
namespace {

using V = std::vector<std::string>;

class ComponentStatementsTest : public ScriptTest {
 protected:
  // Runs the statements after defining Main (selected), Main\Docs and Extras (both not).
  std::string Steps(const std::vector<std::string>& steps, const std::string& sections = "") {
    // The definitions come first, so the steps of a test can name these components but also change
    // or redefine them.
    std::vector<std::string> lines = {"Define Component|Main|TRUE|The program",
                                      "Define Component|Main\\Docs|FALSE|Manuals",
                                      "Define Component|Extras|false|"};
    lines.insert(lines.end(), steps.begin(), steps.end());
    // T is handed in as a name and value pair and starts out empty.
    ctx.CommandLineProperties = {"T", ""};
    Load(lines, sections);
    Run();
    return Var("T");
  }
  // Bound to the table object inside the context. Assigning a new value to ctx.Components empties
  // that same object, so the reference stays valid.
  const ComponentTable& table = ctx.Components;
};

// In the "set space" row, $N$ gives Extras 77, "lots" leaves Main at 1000, and MAIN\DOCS reaches
// Main\Docs in spite of its case and stores -3. Nowhere is not defined, so its 5 is dropped and it
// reads as 0.
TEST_F(ComponentStatementsTest, StatesAndSpaces) {
  const std::string sections = "[components]\nMain = 1000\nMain\\Docs = 250\n";
  const struct {
    const char* label;
    std::vector<std::string> steps;
    const char* trace;
  } cases[] = {
      {"states",
       {"Get Component State|main|S", "Set Variable|T|$S$", "Get Component State|Extras|S",
        "Set Variable|T|$T$ $S$", "Get Component State|Missing|S", "Set Variable|T|$T$ $S$"},
       "TRUE FALSE FALSE"},
      {"set state and delete",
       {"Set Component State|Extras|TRUE", "Delete Component|main", "Get Component State|Extras|S",
        "Set Variable|T|$S$", "Get Component State|Main|S", "Set Variable|T|$T$ $S$"},
       "TRUE FALSE"},
      {"spaces",
       {"Get Component Space|Main\\Docs|S", "Set Variable|T|$S$", "Get Component Space||S",
        "Set Variable|T|$T$ $S$", "Set Component State|Main\\Docs|TRUE", "Get Component Space||S",
        "Set Variable|T|$T$ $S$"},
       "250 1000 1250"},
      {"set space",
       {"Set Variable|N|77", "Set Component Space|Extras|$N$", "Set Component Space|Main|lots",
        "Set Component Space|Nowhere|5", "Set Component Space|MAIN\\DOCS|-3",
        "Get Component Space|Extras|S", "Set Variable|T|$S$", "Get Component Space|Main|S",
        "Set Variable|T|$T$ $S$", "Get Component Space|Main\\Docs|S", "Set Variable|T|$T$ $S$",
        "Get Component Space|Nowhere|S", "Set Variable|T|$T$ $S$"},
       "77 1000 -3 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Empties the table between rows; otherwise the selection of Extras made in one row would
    // carry over into the next.
    ctx.Components = {};
    EXPECT_EQ(Steps(c.steps, sections), c.trace);
    EXPECT_FALSE(ctx.ExitCode.has_value());
  }
  EXPECT_FALSE(VariableExists(ctx.VariableStore, "Nowhere"));
}

// Repeats, undefined names and other spellings are mixed in on purpose. Ghost must not reach any
// list, and "main" and "extras" must not add a second entry.
TEST_F(ComponentStatementsTest, TheTableAfterTheStatements) {
  Steps({"Set Component Choice|Main|FALSE", "Set Component Choice|main|FALSE",
         "Set Component Choice|Ghost|FALSE", "Set Component Visibility|Extras|FALSE",
         "Set Component Visibility|Main\\Docs|FALSE", "Set Component Visibility|EXTRAS|TRUE",
         "Delete Component|Ghost", "Delete Component|Extras", "Delete Component|extras",
         "Set Variable|WHICH|Docs", "Define Component|Main\\$WHICH$|TRUE|Handbooks"});
  // The run defines the predefined component first.
  EXPECT_EQ(table.Names, (V{kPredefinedComponent, "Main", "Main\\Docs", "Extras"}));
  // Defining Main\Docs again with TRUE leaves its selection at FALSE, while its description
  // changes from Manuals to Handbooks.
  EXPECT_EQ(table.Selected, (V{"TRUE", "TRUE", "FALSE", "FALSE"}));
  EXPECT_EQ(table.Descriptions, (V{"", "The program", "Handbooks", ""}));
  EXPECT_EQ(table.Locked, V{"Main"});
  // Extras was hidden first and then taken off the list by the statement that names it EXTRAS with
  // TRUE.
  EXPECT_EQ(table.Hidden, V{"Main\\Docs"});
  EXPECT_EQ(table.Deleted, V{"Extras"});
  // Only Main is on the locked list, yet the lock also covers the component below it.
  EXPECT_TRUE(IsComponentChoiceLocked(ctx, "Main\\Docs"));
}

TEST_F(ComponentStatementsTest, ATranslatedNameKeepsTheSizeOfTheOriginal) {
  // Statement 2 (the definition) translates its name and its description.
  const std::string id = "{00000000-0000-0000-0000-000000000002}";
  // The key is added twice because the statement has two translated texts. The first entry belongs
  // to the name and the second to the description, in the order of the two lists below.
  ctx.Translations.Keys.Add(id);
  ctx.Translations.Keys.Add(id);
  ctx.Translations.Originals = {"Program", "The program"};
  ctx.Translations.Translated = {"Programm", "Das Programm"};
  ctx.CommandLineProperties = {"T", ""};
  Load({"Set Variable|LANGUAGE|German", "Define Component|Program|TRUE|The program",
        "Get Component Space|Programm|S", "Set Variable|T|$S$"},
       "[components]\nProgram = 4096\n");
  Run();
  // The size was packed under "Program" and is now found under "Programm", the only one of the two
  // names left in the table.
  EXPECT_EQ(Var("T"), "4096");
  EXPECT_EQ(table.Names, (V{kPredefinedComponent, "Programm"}));
  EXPECT_EQ(table.Descriptions, (V{"", "Das Programm"}));
}

TEST_F(ComponentStatementsTest, SaveAndLoadRestoreTheChoices) {
  // The fake file system needs the target folder before the script saves into it.
  fake.file_system.folders.insert("C:\\Choices");
  Steps({"Set Component State|Extras|TRUE", "Set Component State|Main|FALSE",
         "Set Component Choice|Extras|FALSE", "Set Variable|$COLOR$$QUIB$QUIB$TRUE|red",
         "Set Variable|TARGETDIR|D:\\Apps\\", "Set Variable|F|C:\\Choices\\my.dat",
         "Save Feature Selections|$F$"});
  const std::string saved = fake.file_system.files["C:\\Choices\\my.dat"];
  EXPECT_NE(saved.find("QUIB64WOW\r\nWin32\r\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("D:\\Apps\\\r\nTRUE\r\nDemo\r\n\r\nCOLOR\r\nred\r\n"), std::string::npos)
      << saved;

  // A second run defines the same components in another case and loads the file.
  ctx.Components = {};
  // With the table and the list of persisted variables emptied, what they hold after the second
  // run cannot be left over from the first.
  ctx.PersistedVariables.clear();
  // The file turns MAIN from TRUE to FALSE and extras from FALSE to TRUE, matching names
  // regardless of case. Loading the missing file afterwards does not undo this or stop the script.
  EXPECT_EQ(Trace({"Define Component|MAIN|TRUE|", "Define Component|extras|FALSE|",
                   "Load Feature Selections|C:\\Choices\\my.dat",
                   "Load Feature Selections|C:\\Choices\\missing.dat", "Get Component State|Main|A",
                   "Get Component State|Extras|B", "Set Variable|T|$A$ $B$ $COLOR$ $TARGETDIR$"}),
            "FALSE TRUE red D:\\Apps\\");
  // The lock comes back with the spelling from the file, not with "extras" as the second run
  // defined it.
  EXPECT_EQ(table.Locked, V{"Extras"});
  EXPECT_EQ(ctx.PersistedVariables, V{"COLOR"});
  // Saving and loading turn redirection off for a while; after the run it must be back on.
  EXPECT_FALSE(fake.file_system.RedirectionOff());
}

}  // namespace
}  // namespace qex
