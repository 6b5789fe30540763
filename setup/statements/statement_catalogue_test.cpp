/*
 * Compares the catalogue of built-in statements with tables written out by hand: names by family,
 * flags, spool weights, block kinds, declarations and parameter checks. Names are compared in both
 * directions and most facts as whole sets, so a statement added, dropped or changed in the
 * catalogue fails here until the table follows. A further test covers declarations that must be
 * refused. When QEX_README is defined, the README's list of unfinished statements must also equal
 * the catalogue's pending entries.
 */
#include "setup/script/statement_catalogue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "setup/script/statement_validation.h"
#include "setup/statements/built_in_statements.h"

namespace qex {
namespace {

using F = StatementFamily;

// Every statement name a setup script may use, by family.
const std::map<F, std::vector<std::string>> kStatementNames = {
    {F::kFlow,
     {"If", "Else If", "Else", "End", "While", "Wend", "Repeat", "Until", "Break", "Continue",
      "Wizard Loop", "GoTo Label", "Evaluate Expression", "Terminate Install",
      "Terminate with Exit Code", "Comment", "Label", "Ignore", "Code Folding Region"}},
    {F::kVariables,
     {"Set Variable", "Localization Variable", "Mathematics", "Parse String", "Replace String",
      "Convert Case", "Get Temporary File", "Get Environment"}},
    {F::kFiles,
     {"Convert Path", "Extract Path", "Does File/Folder Exist", "Check Disk Space",
      "Get Folder Location", "Read from Text File", "Write to Text File", "Get INI File Settings"}},
    {F::kXml, {"Edit XML File", "Get XML File Settings"}},
    {F::kRegistry, {"Read Registry", "Check Registry"}},
    {F::kComponents,
     {"Define Component", "Delete Component", "Get Component Space", "Get Component State",
      "Set Component State", "Set Component Space", "Set Component Choice",
      "Set Component Visibility", "Save Feature Selections", "Load Feature Selections"}},
    {F::kDialogs,
     {"MessageBox", "MessageBalloon", "System Tray", "Display Dialog", "Hide Dialog",
      "Web Media Block"}},
    {F::kInstall, {"Install Files",       "Install Assembly",     "Install ODBC Driver",
                   "Install Service",     "Write Registry",       "Delete Registry",
                   "Create File Type",    "Advertised File Type", "Create Shortcut",
                   "Advertised Shortcut", "Create Folder",        "Copy/Move Local Files",
                   "Delete Files",        "Edit INI File",        "Control Service",
                   "Set Environment",     "Create ODBC DSN",      "Apply Changes",
                   "Apply Patch",         "Transform Instance",   "Is MSI Setup Installed",
                   "Set 64 Bit Mode"}},
    {F::kDotNet,
     {"Generate Native Images", "Run .NET Installer Class", "Register Assembly",
      "Remove Assemblies"}},
    {F::kPrograms,
     {"Run Program", "Run Program As", "Run Light Mode Setup", "Extract 7Zip Archive",
      "Find All Files", "Delete Files Recursive"}},
    {F::kSystem,
     {"Check Process", "Terminate Process", "Terminate Program", "Check Service", "System Restore",
      "Register Library", "Reboot Computer", "Reboot and Resume", "Reboot and Login",
      "Get System Settings", "Get OS or SP Level", "Get File Version", "Check File Version"}},
    {F::kAccounts,
     {"Create Group", "Delete Group", "Create User", "Delete User", "Create Share", "Delete Share",
      "Set Access Control"}},
    {F::kIis,
     {"Get IIS Site List", "Get IIS Site Index", "Get IIS Property", "Set IIS Property",
      "Create IIS Site", "Create Virtual Folder", "Delete IIS Site", "Delete Virtual Folder",
      "Control IIS Site", "IIS Anonymous User"}},
    {F::kTasks,
     {"Schedule Task", "Delete Scheduled Task", "Create Media Center", "Delete Media Center",
      "Create Games Explorer", "Delete Games Explorer"}},
};

TEST(StatementCatalogueTest, DeclaresEveryStatementNameOnceInItsFamily) {
  const StatementCatalogue catalogue = BuiltInStatements();
  std::set<std::string> listed;
  for (const auto& [family, names] : kStatementNames) {
    for (const std::string& name : names) {
      SCOPED_TRACE(name);
      // Collects the table's names for the second loop, which looks from the catalogue back to the
      // table.
      listed.insert(name);
      const StatementEntry* entry = catalogue.Find(name);
      // This has to be an ASSERT: the next checks read through the pointer.
      ASSERT_NE(entry, nullptr);
      EXPECT_EQ(entry->family, family);
      // The two sides must agree: a built statement has a handler, and an entry in any other state
      // has none. A handler added without changing the state fails here, and so does the reverse.
      EXPECT_EQ(entry->handler != nullptr, entry->state == StatementState::kBuilt);
    }
  }
  // The loop above cannot notice a catalogue entry that the table lacks; this one does.
  for (const StatementEntry& entry : catalogue.Entries()) {
    EXPECT_TRUE(listed.contains(entry.name)) << entry.name << " is no statement of a script";
    // The name finds this entry and no other.
    EXPECT_EQ(catalogue.Find(entry.name), &entry) << entry.name;
  }
  // Names match exactly: another spelling is no statement.
  EXPECT_EQ(catalogue.Find("display dialog"), nullptr);
  EXPECT_EQ(catalogue.Find("Frobnicate"), nullptr);
}

// The facts that the validation, the statement loop and the native spooler read, for every
// statement that has them.
TEST(StatementCatalogueTest, FactsOfTheStatements) {
  const StatementCatalogue catalogue = BuiltInStatements();
  // Gathers the names that carry one flag. A set is used so that the order of declaration in the
  // catalogue does not matter, and so that an unexpected extra name fails as surely as a missing
  // one.
  const auto flagged = [&](StatementFlag flag) {
    std::set<std::string> names;
    for (const StatementEntry& entry : catalogue.Entries()) {
      if (entry.Has(flag)) names.insert(entry.name);
    }
    return names;
  };
  // "Wizard Loop" is absent although the other block statements are here, and so is "Ignore",
  // which is allowed inside a wizard loop. Giving a statement this flag takes a matching change in
  // this list.
  EXPECT_EQ(flagged(kChangesOnlyVariables),
            (std::set<std::string>{"Set Variable", "Evaluate Expression", "If", "Else If", "Else",
                                   "End", "While", "Wend", "Repeat", "Until", "Break", "Continue",
                                   "Label", "GoTo Label", "Comment"}));
  EXPECT_EQ(flagged(kServedByNativeEngine),
            (std::set<std::string>{"Install Files", "Install Assembly", "Install Service",
                                   "Install ODBC Driver"}));
  EXPECT_EQ(flagged(kAllowedInWizardLoop),
            (std::set<std::string>{"Display Dialog", "Comment", "Ignore"}));

  std::map<std::string, int64_t> weights;
  std::map<std::string, StatementBlock> blocks;
  std::set<std::string> declaring;
  for (const StatementEntry& entry : catalogue.Entries()) {
    // Only facts that differ from their defaults are kept: a weight other than 0, a block other
    // than kNone, a declaration that is not null. A statement given such a fact by mistake
    // therefore appears as an extra key and breaks the comparison.
    if (entry.facts.spool_weight != 0) weights[entry.name] = entry.facts.spool_weight;
    if (entry.facts.block != StatementBlock::kNone) blocks[entry.name] = entry.facts.block;
    if (entry.facts.declaration != nullptr) declaring.insert(entry.name);
  }
  EXPECT_EQ(weights, (std::map<std::string, int64_t>{{"Write Registry", 512},
                                                     {"Control Service", 2097152},
                                                     {"Create Shortcut", 10240},
                                                     {"Create File Type", 5120},
                                                     {"Create Folder", 1024},
                                                     {"Delete Files", 102400},
                                                     {"Set Environment", 1024},
                                                     {"Edit INI File", 10240},
                                                     {"Create ODBC DSN", 5120}}));
  using B = StatementBlock;
  // "Break" and "Continue" share one kind, kLoopJump. "Else" and "Else If" are missing because
  // their entries keep kNone.
  EXPECT_EQ(blocks, (std::map<std::string, StatementBlock>{{"If", B::kIf},
                                                           {"Wizard Loop", B::kWizardLoop},
                                                           {"End", B::kEnd},
                                                           {"While", B::kWhile},
                                                           {"Wend", B::kWend},
                                                           {"Repeat", B::kRepeat},
                                                           {"Until", B::kUntil},
                                                           {"Break", B::kLoopJump},
                                                           {"Continue", B::kLoopJump},
                                                           {"Label", B::kLabel}}));
  // Set Variable alone has a declaration, so this set has a single name.
  EXPECT_EQ(declaring, std::set<std::string>{"Set Variable"});

  // Checks shared between families, a statement's own (kOwn), or none.
  const StatementCheck kOwn = [](StatementValidation&) -> StatementRejection { return {}; };
  // kOwn is never called. Its address only marks the rows whose statement must have a check of its
  // own, while a null row demands that there is no check at all.
  const struct {
    const char* name;
    StatementCheck check;
  } checks[] = {
      {"Get Environment", ResultRequired<2>},
      {"Get IIS Site Index", ResultRequired<2>},
      {"Is MSI Setup Installed", ResultRequired<2>},
      {"Get System Settings", ResultRequired<1>},
      {"MessageBox", ResultOptional<5>},
      {"Apply Changes", ResultOptional<2>},
      {"Replace String", ChangesVariable},
      {"Extract Path", ChangesVariable},
      {"If", kOwn},
      {"Until", kOwn},
      {"Set Variable", kOwn},
      {"Mathematics", kOwn},
      {"Display Dialog", kOwn},
      {"Install Files", kOwn},
      {"System Restore", kOwn},
      {"Else", nullptr},
      {"Repeat", nullptr},
      {"Write to Text File", nullptr},
      {"Install Service", nullptr},
  };
  for (const auto& c : checks) {
    SCOPED_TRACE(c.name);
    // The entry is used without a null check, so each name in the table must exist in the
    // catalogue; a misspelt row would crash here and not fail cleanly.
    const StatementCheck check = catalogue.Find(c.name)->facts.check;
    // For shared and null rows the function addresses are compared directly. Each template
    // argument makes a separate function, so ResultRequired<1> where ResultRequired<2> is expected
    // fails.
    if (c.check != kOwn) {
      EXPECT_EQ(check, c.check);
      continue;
    }
    EXPECT_NE(check, nullptr);
    // An own check cannot be named from here, so it is recognised by being none of the shared
    // ones. This list repeats the shared checks of the table and has to grow with them.
    for (StatementCheck shared : {&ResultRequired<1>, &ResultRequired<2>, &ResultOptional<5>,
                                  &ResultOptional<2>, &ChangesVariable}) {
      EXPECT_NE(check, shared);
    }
  }
}

TEST(StatementCatalogueTest, NameDeclaredTwiceIsRefused) {
  StatementCatalogue catalogue;
  catalogue.DeclarePending("Run Program", F::kPrograms);
  // The second declaration uses another family and another kind, which shows that the name alone
  // must be unique.
  EXPECT_THROW(catalogue.DeclareNoAction("Run Program", F::kFlow), std::logic_error);
  // "Mathematics" is still free in this catalogue, so the exception can only come from the null
  // handler: a statement declared as built must bring one.
  EXPECT_THROW(catalogue.Declare("Mathematics", F::kVariables, nullptr), std::logic_error);
}

#ifdef QEX_README
// The README's list of what the program does not do yet names exactly the pending statements:
// a bullet "- <family>: "Name", "Name", ..." per family, lines continued by indentation.
TEST(StatementCatalogueTest, ReadmeListsThePendingStatements) {
  std::ifstream readme(QEX_README);
  // Stops at once if the file cannot be opened, since an empty list would otherwise be reported as
  // a misleading difference.
  ASSERT_TRUE(readme) << QEX_README;
  std::vector<std::string> bullets;
  bool in_section = false;
  for (std::string line; std::getline(readme, line);) {
    // The heading must match to the letter. Any other "## " line ends the section, while a deeper
    // "### " heading does not, because its third character is not a space.
    if (line.starts_with("## ")) in_section = line == "## What the program does not do yet";
    if (!in_section) continue;
    if (line.starts_with("- ")) {
      bullets.push_back(line.substr(2));
    } else if (line.starts_with("  ") && !bullets.empty()) {
      // A continued line is joined to its bullet with one space in place of its indentation, so a
      // list of names may wrap between two names.
      bullets.back() += " " + line.substr(line.find_first_not_of(' '));
    } else {
      // A blank or ordinary line adds an empty bullet. It closes the one before, so that an
      // indented line further down is not joined to it, and it is skipped later for having no
      // colon.
      bullets.emplace_back();
    }
  }
  std::map<std::string, std::set<std::string>> readme_names;
  for (const std::string& bullet : bullets) {
    const size_t colon = bullet.find(':');
    const size_t quote = bullet.find('"');
    // Passes over bullets that are plain prose: those without a colon, or with a quoted word
    // before it. The text before the colon becomes the family name.
    if (colon == std::string::npos || quote < colon) continue;
    std::set<std::string>& names = readme_names[bullet.substr(0, colon)];
    // Walks from one pair of quotes to the next. In the bullet Files: "A", "B" the first quote is
    // at 7 and its partner at 9, so the one character at 8 is taken; the search resumes at 10 and
    // finds the next opening quote at 12.
    for (size_t open = quote; open != std::string::npos; open = bullet.find('"', open)) {
      const size_t close = bullet.find('"', open + 1);
      // An opening quote without its partner stops the test, as the length computed next would be
      // meaningless.
      ASSERT_NE(close, std::string::npos) << bullet;
      names.insert(bullet.substr(open + 1, close - open - 1));
      // Steps past the closing quote, which would otherwise be taken for the opening of another
      // name.
      open = close + 1;
    }
  }
  std::map<std::string, std::set<std::string>> pending;
  const StatementCatalogue catalogue = BuiltInStatements();
  for (const StatementEntry& entry : catalogue.Entries()) {
    if (entry.state == StatementState::kPending) {
      // The key is created only when an entry is pending, so a family with nothing pending has no
      // key and the README must not list it. The bullet's family must be spelled exactly as
      // FamilyName gives it.
      pending[std::string(FamilyName(entry.family))].insert(entry.name);
    }
  }
  EXPECT_EQ(readme_names, pending);
}
#endif

}  // namespace
}  // namespace qex
