/*
 * Runs the package edits against a real installer database, not a fake. Before each test the
 * fixture copies the sample package into a temporary folder and adds a ProgId row. The test hands
 * the path to the edit functions, which open the package themselves. Results are then read back
 * through newly opened databases, so a check sees what reached the file and not the state of an
 * edit's own handle.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/win32/testing/win32_test_support.h"
#include "platform/win32/win32_platform.h"
#include "setup/installer/edits/package_edits.h"
#include "setup/variables/installer_properties.h"

namespace qex {
namespace {

// The sample package built beside the test program.
std::string SamplePackage() {
  // Looking beside the executable keeps the result independent of the current directory:
  // C:\out\tests.exe gives C:\out\edits_sample.msi. The + 1 keeps the backslash, and without any
  // backslash npos + 1 wraps to 0, leaving the bare file name.
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path);
  return folder.substr(0, folder.find_last_of('\\') + 1) + "edits_sample.msi";
}

class PackageEditsWin32Test : public ::testing::Test {
 protected:
  // A fatal failure here makes the test framework skip the test body, so tests can rely on the
  // copy and its ProgId row.
  void SetUp() override {
    ASSERT_TRUE(CopyFileA(SamplePackage().c_str(), package.c_str(), FALSE)) << SamplePackage();
    // The sample has no ProgId table: one is added the way an authoring tool would.
    auto database = Open();
    ASSERT_NE(database, nullptr);
    Execute(*database,
            "CREATE TABLE `ProgId` ( `ProgId` CHAR(255) NOT NULL, `ProgId_Parent` CHAR(255), "
            "`Class_` CHAR(38), `Description` CHAR(255) LOCALIZABLE, `Icon_` CHAR(72), "
            "`IconIndex` SHORT PRIMARY KEY `ProgId`)");
    Execute(*database,
            "INSERT INTO `ProgId` ( `ProgId` , `Description` ) VALUES ( 'Edits.Doc' , 'Doc' )");
    ASSERT_EQ(database->Commit(), 0u);
  }

  // Fatal assertions need a void function, so a failed open is only recorded here and callers must
  // check for null.
  std::unique_ptr<platform::InstallerDatabase> Open() {
    std::unique_ptr<platform::InstallerDatabase> database;
    EXPECT_EQ(win32.installer_databases.OpenDirect(package, database), 0u);
    return database;
  }
  // A failed ASSERT leaves this helper only; the caller goes on with its next statement.
  static void Execute(platform::InstallerDatabase& database, const std::string& query) {
    std::unique_ptr<platform::DatabaseView> view;
    ASSERT_EQ(database.OpenView(query, view), 0u) << query;
    ASSERT_EQ(view->Execute(nullptr), 0u) << query;
  }

  // The column of the row whose `key_column` is `key`, read through msi.dll; "<none>" without
  // such a row.
  std::string Read(const std::string& table, const std::string& column,
                   const std::string& key_column, const std::string& key) {
    // Declared before the view and the record, so it is destroyed after them.
    auto database = Open();
    if (database == nullptr) return "<no database>";
    std::unique_ptr<platform::DatabaseView> view;
    const std::string query =
        "SELECT `" + column + "` FROM `" + table + "` WHERE `" + key_column + "`=?";
    if (database->OpenView(query, view) != 0) return "<bad query>";
    // The key is bound to the ? marker, so one with an apostrophe, such as Odd'Name, cannot end
    // the literal. Table and column names are spliced into the query and must be plain
    // identifiers.
    auto parameters = database->CreateRecord(1);
    parameters->SetString(1, key);
    if (view->Execute(parameters.get()) != 0) return "<not executed>";
    std::unique_ptr<platform::DatabaseRecord> record;
    if (view->Fetch(record) != 0) return "<none>";
    return record->GetString(1);
  }

  // The database goes out through the parameter so that it stays open while the summary is read.
  // Callers declare it before the summary, which is therefore released first.
  std::unique_ptr<platform::SummaryInformation> Summary(
      std::unique_ptr<platform::InstallerDatabase>& database) {
    database = Open();
    std::unique_ptr<platform::SummaryInformation> summary;
    if (database != nullptr) {
      EXPECT_EQ(database->GetSummaryInformation(0, summary), 0u);
    }
    return summary;
  }

  // Order matters: package is built from temp, and ctx takes its seams from win32.
  platform::TempFolder temp{"qex_edits"};
  const std::string package = temp.path() + "setup.msi";
  platform::Win32Platform win32;
  RunContext ctx{win32.Seams()};
};

// One WriteMsiProperties call does it all: it renumbers the components first, then writes the
// queue, with the instance codes just before the last property. An empty queue would return before
// the codes are written.
TEST_F(PackageEditsWin32Test, QueuedPropertiesAndNewInstanceCodes) {
  ctx.Installer.NewInstance = true;
  ctx.Script.ProductCode = "{0F1E2D3C-4B5A-4968-8776-5A4B3C2D1E0F}";
  ctx.Script.PackageCode = "{9A8B7C6D-5E4F-4031-9213-243546576879}";
  QueueInstallerProperty(ctx.Installer, "EXISTING", "it's new");
  QueueInstallerProperty(ctx.Installer, "MULTI", "one\r\ntwo");
  QueueInstallerProperty(ctx.Installer, "Odd'Name", "x' OR '1'='1");
  WriteMsiProperties(ctx, package);

  EXPECT_EQ(Read("Property", "Value", "Property", "EXISTING"), "it$QUOTE$s new");
  EXPECT_EQ(Read("Property", "Value", "Property", "MULTI"), "one\r\ntwo");
  EXPECT_EQ(Read("Property", "Value", "Property", "Odd'Name"),
            "x$QUOTE$ OR $QUOTE$1$QUOTE$=$QUOTE$1");
  EXPECT_EQ(Read("Property", "Value", "Property", "ProductCode"), ctx.Script.ProductCode);
  for (const char* component : {"Main", "Helper"}) {
    const std::string id = Read("Component", "ComponentId", "Component", component);
    EXPECT_EQ(id.size(), 38u) << id;
    EXPECT_NE(id, "{2B3C4D5E-6F70-4182-93A4-B5C6D7E8F901}");
    EXPECT_NE(id, "{3C4D5E6F-7081-4293-A4B5-C6D7E8F90A12}");
  }
  std::unique_ptr<platform::InstallerDatabase> database;
  auto summary = Summary(database);
  ASSERT_NE(summary, nullptr);
  EXPECT_EQ(summary->GetString(platform::kSummaryRevisionNumber), ctx.Script.PackageCode);
}

TEST_F(PackageEditsWin32Test, LocalizationWordCountAndPlatform) {
  // Unlike property values, these texts must keep their apostrophes as they are, with no $QUOTE$
  // in the table.
  UpdateMsiShortcuts(ctx.seams, ctx.Log, package,
                     {"ProgramMenuFolder", "BOBS~1|Bob's Tool", "Bob's tool"});
  UpdateMsiProgIds(ctx.seams, ctx.Log, package, {"Edits.Doc", "Edits.Dokument", "Bob's Dokument"});
  SetMsiWordCount(ctx.seams, ctx.Log, package);
  SetComponentBitness(ctx.seams, ctx.Log, package, "x64");

  EXPECT_EQ(Read("Shortcut", "Name", "Shortcut", "ReadmeShortcut"), "BOBS~1|Bob's Tool");
  EXPECT_EQ(Read("Shortcut", "Description", "Shortcut", "ReadmeShortcut"), "Bob's tool");
  EXPECT_EQ(Read("ProgId", "Description", "ProgId", "Edits.Dokument"), "Bob's Dokument");
  EXPECT_EQ(Read("ProgId", "Description", "ProgId", "Edits.Doc"), "<none>");
  // 256 is 0x100, the 64-bit flag alone; 260 is 0x104, so the flag is added without losing the
  // component's other bit, 0x4.
  EXPECT_EQ(Read("Component", "Attributes", "Component", "Main"), "256");
  EXPECT_EQ(Read("Component", "Attributes", "Component", "Helper"), "260");
  std::unique_ptr<platform::InstallerDatabase> database;
  auto summary = Summary(database);
  ASSERT_NE(summary, nullptr);
  EXPECT_EQ(summary->GetInteger(platform::kSummaryWordCount), 8);
  // Only the part before the semicolon is replaced; the language 1033 stays.
  EXPECT_EQ(summary->GetString(platform::kSummaryTemplate), "x64;1033");
}

TEST_F(PackageEditsWin32Test, AMissingPackageIsLeftAlone) {
  SetMsiWordCount(ctx.seams, ctx.Log, temp.path() + "missing.msi");
  UpdateMsiShortcuts(ctx.seams, ctx.Log, temp.path() + "missing.msi", {"a", "b", "c"});
  // The edits must not create a package where there was none.
  EXPECT_EQ(GetFileAttributesA((temp.path() + "missing.msi").c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
}  // namespace qex
