/*
 * Checks saving and loading of the selections file against an in-memory file system, with one
 * literal text, kSaved, as the reference for both directions. The fixture builds the matching
 * state through the component table's and the variables' own functions, so a save must give that
 * text and a load must give that state. Most tests put a text into the fake's file map, run one
 * save or load, and then look at the table, the variables or the map. The later tests cover
 * secrets, pairs that must not be applied, and texts that are refused as a whole.
 */
#include "setup/components/feature_selections.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"
#include "setup/components/component_table.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

using V = std::vector<std::string>;

constexpr char kFile[] = "C:\\Cache\\setup.dat";

// A file as the engine writes it: two components, one deleted, hidden and locked each, and the
// pairs after the four lines.
const std::string kSaved =
    "Main\r\nMain\\Docs\r\n$\r\n"
    "TRUE\r\nFALSE\r\n$\r\n"
    "Old\r\n$\r\nMain\\Docs\r\n$\r\nMain\r\n$\r\n"
    "Main\r\n100\r\nMain\\Docs\r\n20\r\n$\r\n"
    "C:\\Apps\\Demo\\\r\nTRUE\r\nDemo\r\nC:\\CACHE~1\\\r\n"
    "NOTE\r\nline 1$NEWLINE$line 2$NEWLINE$line 3\r\n"
    "QUIB64WOW\r\nx64\r\nOVERRIDECACHE\r\nD:\\Cache\r\nNATIVE_ENGINE\r\nTRUE\r\n";

class FeatureSelectionsTest : public ::testing::Test {
 protected:
  void Set(const char* name, const char* value) { SetVariable(ctx, name, value, "Test"); }
  std::string Var(const char* name) { return GetVariable(ctx.VariableStore, name); }

  // The state of kSaved, made through the table's operations.
  void MakeSavedState() {
    // The size goes in before the definition because defining a component keeps a size already
    // listed for it and appends "0" otherwise.
    ctx.Components.Sizes = {"Main", "100"};
    DefineComponentEntry(ctx, "Main", "", true);
    DefineComponentEntry(ctx, "Main\\Docs", "", false);
    // Defining "Main\Docs" appended its name and "0" at indexes 2 and 3, so index 3 is the size
    // that belongs to it.
    ctx.Components.Sizes[3] = "20";
    ctx.Components.Deleted = {"Old"};
    ctx.Components.Hidden = {"Main\\Docs"};
    ctx.Components.Locked = {"Main"};
    Set("TARGETDIR", "C:\\Apps\\Demo\\");
    Set("ALLUSERS", "TRUE");
    Set("STARTMENU", "Demo");
    // One break is CR LF and the other a bare LF; kSaved expects "$NEWLINE$" for both.
    Set("NOTE", "line 1\r\nline 2\nline 3");
    AddPersistedVariable(ctx.PersistedVariables, "NOTE");
    // The second spelling must not add an entry, or the NOTE pair would appear twice in the saved
    // text.
    AddPersistedVariable(ctx.PersistedVariables, "note");
    ctx.Views.PackagePlatform = "x64";
    Set("OVERRIDECACHE", "D:\\Cache");
    Set("NATIVE_ENGINE", "TRUE");
  }

  // Members are initialized in declaration order, and both ctx and files are built from fake, so
  // it has to stay first. It is also destroyed last, after the context that uses its seams.
  platform::FakePlatform fake;
  RunContext ctx{fake.Seams()};
  std::map<std::string, std::string>& files = fake.file_system.files;
};

TEST_F(FeatureSelectionsTest, FullSaveWritesEveryPartAndLeavesNoTemporaryFile) {
  MakeSavedState();
  files[kFile] = "old";
  ASSERT_TRUE(SaveFeatureSelections(ctx, kFile, SelectionsSave::kFull, "C:\\CACHE~1\\"));
  EXPECT_EQ(files[kFile], kSaved);
  // The suffix is added to the full name, so the temporary file to look for is
  // "C:\Cache\setup.dat.dat".
  EXPECT_FALSE(files.contains(std::string(kFile) + ".dat"));
}

TEST_F(FeatureSelectionsTest, AFailedWriteKeepsTheOldFile) {
  MakeSavedState();
  files[kFile] = kSaved;
  // Together with the empty cache folder below, this makes the state differ from kSaved, so a save
  // that got through could not pass for the old text.
  Set("TARGETDIR", "D:\\Elsewhere\\");
  fake.file_system.failing_paths.insert(kFile);
  EXPECT_FALSE(SaveFeatureSelections(ctx, kFile, SelectionsSave::kFull, ""));
  EXPECT_EQ(files[kFile], kSaved);
  EXPECT_FALSE(files.contains(std::string(kFile) + ".dat"));
}

TEST_F(FeatureSelectionsTest, UpdateSaveRewritesOnlyTheVariables) {
  // "NOTE" first occurs right after the four lines, so the part before it is exactly what an
  // update save has to keep.
  const std::string head = kSaved.substr(0, kSaved.find("NOTE"));
  files[kFile] = kSaved + "LEFT\r\nOVER\r\n";
  ctx.PersistedVariables = {"COLOR"};
  Set("COLOR", "red");
  // TARGETDIR is one of the four kept lines, so its new value must not reach the file; the cache
  // folder argument is left out for the same reason.
  Set("TARGETDIR", "Z:\\not written\\");
  Set("NATIVE_ENGINE", "FALSE");
  ASSERT_TRUE(SaveFeatureSelections(ctx, kFile, SelectionsSave::kUpdate, "ignored"));
  // NOTE is gone because the persisted list now holds only COLOR, and the LEFT pair is gone
  // because no old pair is carried over. The platform was not set here and comes out as "Win32";
  // the unset OVERRIDECACHE still gets its pair, with an empty value line.
  EXPECT_EQ(files[kFile], head +
                              "COLOR\r\nred\r\nQUIB64WOW\r\nWin32\r\nOVERRIDECACHE\r\n\r\n"
                              "NATIVE_ENGINE\r\nFALSE\r\n");

  const std::string other = "C:\\Cache\\other.dat";
  EXPECT_TRUE(SaveFeatureSelections(ctx, other, SelectionsSave::kUpdate, ""));
  EXPECT_FALSE(files.contains(other));
}

TEST_F(FeatureSelectionsTest, MergeLoadGivesDefinedComponentsTheirSavedChoice) {
  files[kFile] = kSaved;
  ctx.Components.Sizes = {"MAIN", "5"};
  // The flags start as the opposite of the saved ones and the names differ in case, so only a
  // match without regard to case gives TRUE and FALSE below. "Other" is not in the file and keeps
  // its TRUE.
  DefineComponentEntry(ctx, "MAIN", "", false);
  DefineComponentEntry(ctx, "main\\docs", "", true);
  DefineComponentEntry(ctx, "Other", "", true);
  ctx.Components.Hidden = {"Other"};
  ASSERT_TRUE(LoadFeatureSelections(ctx, kFile, SelectionsLoad::kMerge));
  const ComponentTable& table = ctx.Components;
  // Defined components keep the spelling of their definition, while the replaced lists below take
  // the spelling of the file.
  EXPECT_EQ(table.Names, (V{"MAIN", "main\\docs", "Other"}));
  EXPECT_EQ(table.Selected, (V{"TRUE", "FALSE", "TRUE"}));
  EXPECT_EQ(table.Deleted, V{"Old"});
  EXPECT_EQ(table.Hidden, V{"Main\\Docs"});
  EXPECT_EQ(table.Locked, V{"Main"});
  EXPECT_EQ(table.Sizes, (V{"MAIN", "5", "main\\docs", "0", "Other", "0"}));
  EXPECT_EQ(table.PreviousInstallerCache, "");
  EXPECT_EQ(Var("TARGETDIR"), "C:\\Apps\\Demo\\");
  EXPECT_EQ(Var("ALLUSERS"), "TRUE");
  EXPECT_EQ(Var("STARTMENU"), "Demo");
  // The load leaves the "$NEWLINE$" marks in the value; it does not turn them back into line
  // breaks.
  EXPECT_EQ(Var("NOTE"), "line 1$NEWLINE$line 2$NEWLINE$line 3");
  EXPECT_EQ(ctx.PersistedVariables, V{"NOTE"});
  EXPECT_EQ(ctx.Views.PackagePlatform, "x64");
  EXPECT_EQ(Var("OVERRIDECACHE"), "D:\\Cache");
  EXPECT_EQ(Var("NATIVE_ENGINE"), "TRUE");
}

TEST_F(FeatureSelectionsTest, DirectLoadAppendsTheSavedTable) {
  files[kFile] = kSaved;
  ctx.Components.Sizes = {kPredefinedComponent, "0"};
  DefineComponentEntry(ctx, kPredefinedComponent, "", true);
  ASSERT_TRUE(LoadFeatureSelections(ctx, kFile, SelectionsLoad::kDirect));
  const ComponentTable& table = ctx.Components;
  EXPECT_EQ(table.Names, (V{kPredefinedComponent, "Main", "Main\\Docs"}));
  EXPECT_EQ(table.Selected, (V{"TRUE", "TRUE", "FALSE"}));
  EXPECT_EQ(table.Sizes, (V{kPredefinedComponent, "0", "Main", "100", "Main\\Docs", "20"}));
  EXPECT_EQ(table.Deleted, V{"Old"});
  EXPECT_EQ(table.PreviousInstallerCache, "C:\\CACHE~1\\");
  SumInstalledSize(ctx);
  // Only selected components count: 0 for the predefined one plus 100 for "Main"; the 20 of
  // "Main\Docs" stays out because its flag is FALSE.
  EXPECT_EQ(table.InstalledSize, 100);
  EXPECT_EQ(Var("NATIVE_ENGINE"), "TRUE");

  // The round trip gives the same file.
  ctx.Components.Names.erase(ctx.Components.Names.begin());
  ctx.Components.Selected.erase(ctx.Components.Selected.begin());
  // Sizes holds two entries per component, so two go here against one each in Names and Selected;
  // otherwise names and sizes would shift against each other.
  ctx.Components.Sizes.erase(ctx.Components.Sizes.begin(), ctx.Components.Sizes.begin() + 2);
  ASSERT_TRUE(SaveFeatureSelections(ctx, "C:\\again.dat", SelectionsSave::kFull, "C:\\CACHE~1\\"));
  EXPECT_EQ(files["C:\\again.dat"], kSaved);
}

TEST_F(FeatureSelectionsTest, PersistedPasswordsAreKeptOnlyProtectedForThisMachine) {
  MakeSavedState();
  // By its name, or holding the value of a secret installer property.
  Set("DB_PASSWORD", "Db-Pa55");
  Set("SERVICE_LOGON", "Svc-Pa55");
  Set("EMPTY_PWD", "");
  for (const char* name : {"DB_PASSWORD", "SERVICE_LOGON", "EMPTY_PWD"}) {
    AddPersistedVariable(ctx.PersistedVariables, name);
  }
  // The properties are a flat list of name and value. SERVICE_LOGON is a secret only because its
  // value equals that of PHD0_7, which the next line marks.
  ctx.Prologue.InstallerProperties = {"PHD0_7", "Svc-Pa55"};
  ctx.Installer.SecretPropertyNames = {"PHD0_7"};
  ASSERT_TRUE(SaveFeatureSelections(ctx, kFile, SelectionsSave::kFull, "C:\\CACHE~1\\"));
  const std::string saved = files[kFile];
  EXPECT_EQ(saved.find("Pa55"), std::string::npos);
  EXPECT_NE(saved.find("DB_PASSWORD\r\n$PROTECTED$"), std::string::npos);
  EXPECT_NE(saved.find("SERVICE_LOGON\r\n$PROTECTED$"), std::string::npos);
  // An empty value has nothing to protect and is written as a plain empty line, without the
  // "$PROTECTED$" mark.
  EXPECT_NE(saved.find("EMPTY_PWD\r\n\r\n"), std::string::npos);

  // A later run on this machine reads them back.
  for (const char* name : {"DB_PASSWORD", "SERVICE_LOGON"}) Set(name, "");
  ASSERT_TRUE(LoadFeatureSelections(ctx, kFile, SelectionsLoad::kMerge));
  EXPECT_EQ(Var("DB_PASSWORD"), "Db-Pa55");
  EXPECT_EQ(Var("SERVICE_LOGON"), "Svc-Pa55");
  // Read back protected, it stays a secret of the run without the property that made it one.
  EXPECT_EQ(ctx.SecretVariables, (std::set<std::string>{"DB_PASSWORD", "SERVICE_LOGON"}));
  ctx.Installer.SecretPropertyNames.clear();
  ASSERT_TRUE(SaveFeatureSelections(ctx, kFile, SelectionsSave::kUpdate, ""));
  EXPECT_EQ(files[kFile].find("Pa55"), std::string::npos);
  EXPECT_NE(files[kFile].find("SERVICE_LOGON\r\n$PROTECTED$"), std::string::npos);

  // Elsewhere they do not read back and stay as they are; without protection none is kept.
  fake.data_protection.other_machine = true;
  Set("DB_PASSWORD", "typed again");
  // A value that cannot be unprotected does not fail the load; only that variable is passed over.
  ASSERT_TRUE(LoadFeatureSelections(ctx, kFile, SelectionsLoad::kMerge));
  EXPECT_EQ(Var("DB_PASSWORD"), "typed again");
  fake.data_protection.available = false;
  ASSERT_TRUE(SaveFeatureSelections(ctx, kFile, SelectionsSave::kUpdate, ""));
  // Without protection the whole pair is dropped, name included, instead of falling back to plain
  // text. EMPTY_PWD stays, as it reveals nothing.
  EXPECT_EQ(files[kFile].find("DB_PASSWORD"), std::string::npos);
  EXPECT_EQ(files[kFile].find("SERVICE_LOGON"), std::string::npos);
  EXPECT_NE(files[kFile].find("EMPTY_PWD"), std::string::npos);
}

TEST_F(FeatureSelectionsTest, TheEnginesPairsSetOnlyTheEnginesVariables) {
  const std::string head = kSaved.substr(0, kSaved.find("NOTE"));
  // PATH stands after the "QUIB64WOW" pair, where only the engine's own names are taken: it is
  // neither set nor added to the persisted names, yet NATIVE_ENGINE after it is still read.
  files[kFile] = head + "QUIB64WOW\r\nx64\r\nPATH\r\nC:\\evil\r\nNATIVE_ENGINE\r\nTRUE\r\n";
  Set("PATH", "C:\\Windows");
  ASSERT_TRUE(LoadFeatureSelections(ctx, kFile, SelectionsLoad::kMerge));
  EXPECT_EQ(Var("PATH"), "C:\\Windows");
  EXPECT_FALSE(VariableExists(ctx.VariableStore, "OVERRIDECACHE"));
  EXPECT_EQ(Var("NATIVE_ENGINE"), "TRUE");
  EXPECT_TRUE(ctx.PersistedVariables.empty());
}

TEST_F(FeatureSelectionsTest, AFileThatDoesNotReadChangesNothing) {
  const std::string head = kSaved.substr(0, kSaved.find("NOTE"));
  // Each text breaks one rule: no "$" after the sizes, one name with no flag, a sizes list with an
  // odd count, two of the four lines, and a last name without its value. In that last case the
  // NOTE pair before the break is well formed, so NOTE staying "before" shows that nothing is
  // applied early.
  const struct {
    const char* label;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"a list without end", "Main\r\n$\r\nTRUE\r\n$\r\n$\r\n$\r\n$\r\nMain\r\n1\r\n"},
      {"flags short", "Main\r\n$\r\n$\r\n$\r\n$\r\n$\r\n$\r\nC:\\\r\nTRUE\r\nDemo\r\n\r\n"},
      {"size without name", "$\r\n$\r\n$\r\n$\r\n$\r\nMain\r\n$\r\nC:\\\r\nTRUE\r\nDemo\r\n\r\n"},
      {"folder lines cut", "$\r\n$\r\n$\r\n$\r\n$\r\n$\r\nC:\\\r\nTRUE\r\n"},
      {"variable without value", head + "NOTE\r\nhello\r\nCOLOR\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ctx.Components = {};
    ctx.Components.Sizes = {"Main", "1"};
    DefineComponentEntry(ctx, "Main", "", false);
    ctx.Components.Locked = {"Main"};
    Set("TARGETDIR", "D:\\Before\\");
    Set("NOTE", "before");
    files[kFile] = c.text;
    // A direct load appends, so a partly applied one would show up as extra entries in the lists
    // checked below.
    for (SelectionsLoad mode : {SelectionsLoad::kMerge, SelectionsLoad::kDirect}) {
      EXPECT_FALSE(LoadFeatureSelections(ctx, kFile, mode));
    }
    EXPECT_EQ(ctx.Components.Names, V{"Main"});
    EXPECT_EQ(ctx.Components.Selected, V{"FALSE"});
    EXPECT_EQ(ctx.Components.Locked, V{"Main"});
    EXPECT_EQ(Var("TARGETDIR"), "D:\\Before\\");
    EXPECT_EQ(Var("NOTE"), "before");
    EXPECT_TRUE(ctx.PersistedVariables.empty());
    // An update save leaves such a file as it is.
    EXPECT_FALSE(SaveFeatureSelections(ctx, kFile, SelectionsSave::kUpdate, ""));
    // This includes the empty text: an existing empty file makes the update save fail, while a
    // missing file counts as done.
    EXPECT_EQ(files[kFile], c.text);
  }
  EXPECT_FALSE(LoadFeatureSelections(ctx, "C:\\missing.dat", SelectionsLoad::kMerge));
}

}  // namespace
}  // namespace qex
