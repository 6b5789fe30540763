/*
 * Checks the package and registry edits against an in-memory platform. Each test starts from a
 * fresh sample package and an empty registry, calls an edit function, then reads back the tables,
 * the summary, the registry values or the debug log. The fake also records the query texts, which
 * lets tests prove that values travel only through parameter records. The registry tests reuse the
 * same fixture and add helpers of their own.
 */
#include "setup/installer/edits/package_edits.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"
#include "setup/debug_log/debug_log.h"
#include "setup/variables/installer_properties.h"

namespace qex {
namespace {

using platform::FakeCell;
using platform::FakePackage;
using platform::FakeTable;
using platform::RootKey;

constexpr const char* kPackage = "C:\\Temp\\qex1\\setup.msi";
constexpr const char* kLog = "C:\\log.txt";
// The code the tests expect for each renumbered component; it is the same for all of them, so the
// tests show replacement and not uniqueness.
constexpr const char* kFakeGuid = "{12345678-ABCD-EF01-2345-6789ABCDEF01}";

// Makes a text cell, so that expected values compare with table cells by type as well as content.
FakeCell Text(const char* text) { return FakeCell{std::string(text)}; }

// Builds the smallest package that the edits can act on. The number after each column list is the
// count of key columns: 1, but 2 for Extension. Two shortcuts share a name in different
// directories, and App.Doc is named both by a child ProgId and by an extension, so that wrong or
// missed updates show.
FakePackage SamplePackage() {
  FakePackage package;
  package.tables["Property"] =
      FakeTable{{"Property", "Value"},
                1,
                {{Text("ProductCode"), Text("{OLD-PRODUCT}")}, {Text("Existing"), Text("old")}}};
  package.tables["Component"] =
      FakeTable{{"Component", "ComponentId", "Directory_", "Attributes"},
                1,
                {{Text("Main"), Text("{C1}"), Text("INSTALLDIR"), FakeCell{0}},
                 {Text("Helper32"), Text("{C2}"), Text("INSTALLDIR"), FakeCell{0x200}},
                 {Text("Registry"), Text("{C3}"), Text("INSTALLDIR"), FakeCell{0x104}}}};
  package.tables["Shortcut"] = FakeTable{
      {"Shortcut", "Directory_", "Name", "Component_", "Description"},
      1,
      {{Text("Start"), Text("PMenu_1"), Text("APP~1|App"), Text("Main"), Text("An app")},
       {Text("Desk"), Text("Desktop_1"), Text("APP~1|App"), Text("Main"), Text("An app")}}};
  package.tables["ProgId"] =
      FakeTable{{"ProgId", "ProgId_Parent", "Class_", "Description", "Icon_", "IconIndex"},
                1,
                {{Text("App.Doc"), FakeCell{}, Text("{CLSID}"), Text("App document"),
                  Text("AppIcon"), FakeCell{3}},
                 {Text("App.Doc.2"), Text("App.Doc"), FakeCell{}, Text("Version 2"), FakeCell{},
                  FakeCell{}}}};
  package.tables["Extension"] = FakeTable{
      {"Extension", "Component_", "ProgId_"}, 2, {{Text("doc"), Text("Main"), Text("App.Doc")}}};
  package.summary = {{platform::kSummaryTemplate, Text("Intel;1033")},
                     {platform::kSummaryRevisionNumber, Text("{OLD-PACKAGE}")},
                     {platform::kSummaryWordCount, FakeCell{2}}};
  return package;
}

class PackageEditsTest : public ::testing::Test {
 protected:
  PackageEditsTest() {
    fake.installer_databases.packages[kPackage] = SamplePackage();
    // Failures are reported only in the debug log, so the tests need a path from which to read it.
    ctx.Log.SetPath(kLog);
  }

  FakePackage& Package() { return fake.installer_databases.packages.at(kPackage); }
  // Looks a cell up by row key and column name. Tests compare the result with an empty FakeCell
  // where no value may be found.
  FakeCell Cell(const char* table, const char* key, const char* column) {
    return Package().tables.at(table).Cell(key, column);
  }
  // The debug log's text (written in UTF-16 on Windows NT; the lines here are ASCII).
  std::string Log() {
    // A log that was never written reads as empty, so comparing with "" proves that nothing
    // failed.
    std::string text = fake.file_system.ReadFile(kLog).value_or("");
    // Dropping the nul bytes turns UTF-16 text of ASCII characters into plain ASCII that can be
    // searched.
    std::erase(text, '\0');
    return text;
  }
  // No query text holds a value: every value went through the parameter record.
  void ExpectOnlyMarkers(const std::vector<std::string>& values) {
    // Looks at each query run so far in the test, so the call belongs after the edits.
    for (const std::string& query : fake.installer_databases.queries) {
      for (const std::string& value : values) {
        EXPECT_EQ(query.find(value), std::string::npos) << query;
      }
    }
  }

  // Declared before `ctx`, which is built from its seams: members are constructed in this order.
  platform::FakePlatform fake;
  RunContext ctx{fake.Seams()};
};

// Covers replacing a row, adding rows, a name queued twice, and quotes in names and values that
// would break a query built as text.
TEST_F(PackageEditsTest, QueuedPropertiesReachThePropertyTable) {
  const struct {
    const char* name;
    const char* value;
  } queued[] = {
      {"Existing", "it's \"here\""},
      {"MULTILINE", "one\r\ntwo"},
      {"DUP", "first"},
      {"DUP", "second"},
      {"Odd'Name", "x"},
      {"INJECT", "' WHERE `Property`='Existing"},
  };
  for (const auto& q : queued) QueueInstallerProperty(ctx.Installer, q.name, q.value);
  // Queuing already turns a line break into the $NEWLINE$ token; the table below shows it written
  // back as a real one. An apostrophe, in contrast, stays $QUOTE$ in the package.
  EXPECT_EQ(ctx.Installer.PendingPropertyValues[1], "one$NEWLINE$two");

  WriteMsiProperties(ctx, kPackage);

  const struct {
    const char* name;
    const char* value;
  } expected[] = {
      {"Existing", "it$QUOTE$s \"here\""},
      {"MULTILINE", "one\r\ntwo"},
      {"DUP", "second"},
      {"Odd'Name", "x"},
      {"INJECT", "$QUOTE$ WHERE `Property`=$QUOTE$Existing"},
      {"ProductCode", "{OLD-PRODUCT}"},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(e.name);
    EXPECT_EQ(Cell("Property", e.name, "Value"), Text(e.value));
  }
  // Two rows from the sample plus MULTILINE, DUP, Odd'Name and INJECT. Existing is updated in
  // place and DUP counts once.
  EXPECT_EQ(Package().tables.at("Property").rows.size(), 6u);
  EXPECT_TRUE(ctx.Installer.PendingPropertyNames.empty());
  EXPECT_TRUE(ctx.Installer.PendingPropertyValues.empty());
  // The last value is the one queued under INJECT: in a query text it would have changed another
  // row.
  ExpectOnlyMarkers({"here", "two", "second", "Odd'Name", "WHERE `Property`='Existing"});
  EXPECT_EQ(Log(), "");
  // Not a new instance: the codes stay.
  EXPECT_EQ(Cell("Component", "Main", "ComponentId"), Text("{C1}"));
  EXPECT_EQ(Package().summary.at(platform::kSummaryRevisionNumber), Text("{OLD-PACKAGE}"));
}

// A secret's name may appear in the package, in the two list properties, but its value may not
// appear in a table, a query or the log.
TEST_F(PackageEditsTest, SecretPropertiesStayOutOfThePackageAndItsLog) {
  // Gives the package a list of its own, to show that new names are appended to it with semicolons
  // and do not replace it.
  Package().tables.at("Property").rows.push_back({Text("MsiHiddenProperties"), Text("DB_PWD")});
  ctx.Installer.NewInstance = true;
  ctx.Script.ProductCode = "{NEW-PRODUCT}";
  QueueInstallerProperty(ctx.Installer, "AHD0", "TRUE");
  QueueInstallerProperty(ctx.Installer, "PHD0_7", "Svc-Pa55", PropertySecrecy::kSecret);
  QueueInstallerProperty(ctx.Installer, "PHD1_7", "other", PropertySecrecy::kSecret);
  // Queued again without the secret mark. The name was marked before, so this value must stay out
  // of the package too.
  QueueInstallerProperty(ctx.Installer, "PHD0_7", "Svc-Pa55-again");
  WriteMsiProperties(ctx, kPackage);

  for (const char* secret : {"PHD0_7", "PHD1_7"}) {
    EXPECT_EQ(Cell("Property", secret, "Value"), FakeCell{}) << secret;
  }
  EXPECT_EQ(Cell("Property", "AHD0", "Value"), Text("TRUE"));
  // The installer leaves them out of its log and hands them on to its service; a list the
  // package has keeps its names.
  EXPECT_EQ(Cell("Property", "MsiHiddenProperties", "Value"), Text("DB_PWD;PHD0_7;PHD1_7"));
  // The sample has no such property, so here the list is created from the two names alone.
  EXPECT_EQ(Cell("Property", "SecureCustomProperties", "Value"), Text("PHD0_7;PHD1_7"));
  // The last queued property was a secret: the new instance still gets its codes.
  EXPECT_EQ(Cell("Property", "ProductCode", "Value"), Text("{NEW-PRODUCT}"));
  EXPECT_TRUE(ctx.Installer.PendingPropertyNames.empty());
  ExpectOnlyMarkers({"Pa55", "other"});
  EXPECT_EQ(Log(), "");

  // Queued again by a later run of the statement: listed once.
  QueueInstallerProperty(ctx.Installer, "PHD0_7", "Svc-Pa55", PropertySecrecy::kSecret);
  WriteMsiProperties(ctx, kPackage);
  // The list still holds PHD0_7 from the first write; a second entry would show that names are
  // appended without a check.
  EXPECT_EQ(Cell("Property", "MsiHiddenProperties", "Value"), Text("DB_PWD;PHD0_7;PHD1_7"));
  EXPECT_EQ(Cell("Property", "PHD0_7", "Value"), FakeCell{});
}

// With no queue and no new instance, not a single query may run.
TEST_F(PackageEditsTest, NothingQueuedLeavesThePackageAlone) {
  WriteMsiProperties(ctx, kPackage);
  EXPECT_TRUE(fake.installer_databases.queries.empty());
}

// A new instance takes the script's product and package codes and gets new component codes, the
// latter once for the whole run.
TEST_F(PackageEditsTest, NewInstanceGetsNewCodesOnce) {
  ctx.Installer.NewInstance = true;
  ctx.Script.ProductCode = "{NEW-PRODUCT}";
  ctx.Script.PackageCode = "{NEW-PACKAGE}";
  QueueInstallerProperty(ctx.Installer, "A", "1");
  QueueInstallerProperty(ctx.Installer, "B", "2");
  WriteMsiProperties(ctx, kPackage);

  for (const char* component : {"Main", "Helper32", "Registry"}) {
    EXPECT_EQ(Cell("Component", component, "ComponentId"), Text(kFakeGuid)) << component;
  }
  EXPECT_EQ(Cell("Property", "ProductCode", "Value"), Text("{NEW-PRODUCT}"));
  EXPECT_EQ(Cell("Property", "B", "Value"), Text("2"));
  EXPECT_EQ(Package().summary.at(platform::kSummaryRevisionNumber), Text("{NEW-PACKAGE}"));
  // The context remembers which package received the new codes.
  EXPECT_EQ(ctx.Installer.NewInstancePackage, kPackage);
  // This flag carries the "once" from one write to the next.
  EXPECT_TRUE(ctx.Installer.ComponentsRenumbered);

  // A later write in the same run leaves the components' new codes alone.
  Package().tables.at("Component").rows[0][1] = Text("{KEPT}");
  QueueInstallerProperty(ctx.Installer, "C", "3");
  WriteMsiProperties(ctx, kPackage);
  // A second renumbering would have replaced the marker text with the generated code.
  EXPECT_EQ(Cell("Component", "Main", "ComponentId"), Text("{KEPT}"));
}

// The two parts of a new instance depend on different things: components are renumbered even with
// nothing queued, while the product and package codes are written only along with queued
// properties.
TEST_F(PackageEditsTest, NewInstanceWithAnEmptyQueueKeepsItsCodes) {
  ctx.Installer.NewInstance = true;
  ctx.Script.ProductCode = "{NEW-PRODUCT}";
  ctx.Script.PackageCode = "{NEW-PACKAGE}";
  WriteMsiProperties(ctx, kPackage);
  EXPECT_EQ(Cell("Component", "Registry", "ComponentId"), Text(kFakeGuid));
  EXPECT_EQ(Cell("Property", "ProductCode", "Value"), Text("{OLD-PRODUCT}"));
  EXPECT_EQ(Package().summary.at(platform::kSummaryRevisionNumber), Text("{OLD-PACKAGE}"));
  // No package took the new codes, so none is remembered.
  EXPECT_EQ(ctx.Installer.NewInstancePackage, "");
}

// Neither failure reaches the caller; the log is the only trace, with the step, the path and the
// error code in one line.
TEST_F(PackageEditsTest, FailedOpenAndCommitAreLoggedAndChangeNothing) {
  fake.installer_databases.failing_commits.insert(kPackage);
  QueueInstallerProperty(ctx.Installer, "A", "1");
  WriteMsiProperties(ctx, kPackage);
  // The insert itself ran, but without a successful commit it must not show in the package.
  EXPECT_EQ(Cell("Property", "A", "Value"), FakeCell{});
  EXPECT_NE(Log().find("Committing the package C:\\Temp\\qex1\\setup.msi failed with error 1627"),
            std::string::npos)
      << Log();

  // A path the fake does not know fails on opening, before any edit is tried.
  SetMsiWordCount(ctx.seams, ctx.Log, "C:\\missing.msi");
  EXPECT_NE(Log().find("Opening the package C:\\missing.msi failed with error 110"),
            std::string::npos)
      << Log();
}

// The second triple of each list names a key that the package lacks, to show that it does not
// disturb the first.
TEST_F(PackageEditsTest, LocalizedShortcutsAndProgIds) {
  UpdateMsiShortcuts(ctx.seams, ctx.Log, kPackage,
                     {"PMenu_1", "BOBS~1|Bob's Tool", "Bob's \"best\" tool", "Nowhere", "X", "Y"});
  EXPECT_EQ(Cell("Shortcut", "Start", "Name"), Text("BOBS~1|Bob's Tool"));
  EXPECT_EQ(Cell("Shortcut", "Start", "Description"), Text("Bob's \"best\" tool"));
  // Same old name as the other shortcut but another directory: the update goes by Directory_.
  EXPECT_EQ(Cell("Shortcut", "Desk", "Name"), Text("APP~1|App"));

  // Windows Installer changes no key by UPDATE: the row moves to its new key whole, and the
  // rows that name it follow.
  UpdateMsiProgIds(ctx.seams, ctx.Log, kPackage,
                   {"App.Doc", "App.Dokument", "Bob's Dokument", "Missing", "Other", "Z"});
  // The description is the new one because it is set before the row is copied; class, icon and
  // icon index come from the old row, and the empty parent stays empty.
  const std::vector<FakeCell> renamed = {Text("App.Dokument"),   FakeCell{},      Text("{CLSID}"),
                                         Text("Bob's Dokument"), Text("AppIcon"), FakeCell{3}};
  const auto& prog_ids = Package().tables.at("ProgId").rows;
  // Still two rows: the copy was added and the original deleted.
  ASSERT_EQ(prog_ids.size(), 2u);
  // App.Doc.2 moves up to index 0 when the original goes, and the copy, inserted last, stands at
  // 1.
  EXPECT_EQ(prog_ids[1], renamed);
  EXPECT_EQ(Cell("ProgId", "App.Doc.2", "ProgId_Parent"), Text("App.Dokument"));
  EXPECT_EQ(Cell("Extension", "doc", "ProgId_"), Text("App.Dokument"));
  EXPECT_NE(Log().find("Finding the ProgId Missing in"), std::string::npos) << Log();
  ExpectOnlyMarkers({"Bob", "App.Dokument"});
}

// The sample starts with 2, so the 8 can only come from the edit.
TEST_F(PackageEditsTest, WordCount) {
  SetMsiWordCount(ctx.seams, ctx.Log, kPackage);
  EXPECT_EQ(Package().summary.at(platform::kSummaryWordCount), FakeCell{8});
}

// Bits 0x100 and 0x200 of Attributes are the ones that change; bit 0x4 must survive in each case.
// Only the part of the template before the semicolon is replaced, the languages stay.
TEST_F(PackageEditsTest, ComponentBitnessFollowsThePlatform) {
  const struct {
    const char* old_template;
    const char* platform;
    const char* new_template;
    std::vector<int32_t> attributes;  // Main (0), Helper32 (0x200), Registry (0x104) before
    std::vector<int32_t> expected;
  } cases[] = {
      {"Intel;1033", "x64", "x64;1033", {0, 0x200, 0x104}, {0x100, 0, 0x104}},
      {"x64;1033", "x64", "x64;1033", {0, 0x200, 0x104}, {0, 0x200, 0x104}},
      {"x64;1033", "Win32", "Intel;1033", {0x100, 0x300, 0x104}, {0, 0, 0x4}},
      {"Intel;1033,1031", "ia64", "Intel64;1033,1031", {0, 0x200, 0x4}, {0x100, 0, 0x104}},
      {"Intel;1033", "other", "Intel;1033", {0, 0x200, 0x4}, {0x100, 0, 0x104}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.old_template) + " " + c.platform);
    // Each case sets the template and all three attributes anew, since the package keeps the
    // result of the case before.
    Package().summary[platform::kSummaryTemplate] = Text(c.old_template);
    auto& rows = Package().tables.at("Component").rows;
    for (size_t i = 0; i < rows.size(); ++i) rows[i][3] = FakeCell{c.attributes[i]};

    SetComponentBitness(ctx.seams, ctx.Log, kPackage, c.platform);

    EXPECT_EQ(Package().summary.at(platform::kSummaryTemplate), Text(c.new_template));
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(Package().tables.at("Component").rows[i][3], FakeCell{c.expected[i]}) << i;
    }
  }
  // Converted once, a second run finds the template converted and leaves the components alone.
  Package().summary[platform::kSummaryTemplate] = Text("Intel;1033");
  Package().tables.at("Component").rows[1][3] = FakeCell{0x200};
  SetComponentBitness(ctx.seams, ctx.Log, kPackage, "x64");
  // The first run cleared this bit. Set again, it would be cleared once more if the second run did
  // not stop at the template.
  Package().tables.at("Component").rows[1][3] = FakeCell{0x200};
  SetComponentBitness(ctx.seams, ctx.Log, kPackage, "x64");
  EXPECT_EQ(Cell("Component", "Helper32", "Attributes"), FakeCell{0x200});
}

// Case is ignored but spelling is not: REDIRECTEDDLLSUPORT with one P is found, the form with two
// is not. The empty name and TARGETDIR are not on the list either.
TEST(MsiPropertyNames, MatchedWithoutRegardToCase) {
  const struct {
    const char* name;
    bool expected;
  } cases[] = {
      {"sourcedir", true},
      {"SOURCEDIR", true},
      {"TARGETDIR", false},
      {"MsiLogging", true},
      {"msilogging", true},
      {"REDIRECTEDDLLSUPORT", true},
      {"REDIRECTEDDLLSUPPORT", false},
      {"VERSIONMSI", true},
      {"MSIDISABLEEEUI", true},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsMsiPropertyName(c.name), c.expected) << c.name;
}

// Adds a product code together with its packed form, under which the registrations are kept.
class InstallerRegistryTest : public PackageEditsTest {
 protected:
  static constexpr const char* kProduct = "{12345678-ABCD-EF01-2345-6789ABCDEF01}";
  static constexpr const char* kPacked = "87654321DCBA10FE32547698BADCFE10";
  static constexpr const char* kTemp =
      "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer\\TempPackages";

  std::string Value(RootKey root, const std::string& key, const std::string& name) {
    auto value = fake.registry.Get(root, key, name);
    return value ? value->data : "<none>";
  }
};

// The code is passed in lower case and must be found in upper-case names, anywhere in the name and
// not only as a file name.
TEST_F(InstallerRegistryTest, TempPackagesOfTheProductGo) {
  for (const char* name : {"C:\\Windows\\Installer\\{12345678-ABCD-EF01-2345-6789ABCDEF01}.msi",
                           "C:\\Other\\{AAAAAAAA-ABCD-EF01-2345-6789ABCDEF01}.msi",
                           "x{12345678-ABCD-EF01-2345-6789ABCDEF01}y"}) {
    fake.registry.PutString(RootKey::kLocalMachine, kTemp, name, "1");
  }
  CleanTempPackages(fake.registry, "{12345678-abcd-ef01-2345-6789abcdef01}");
  EXPECT_EQ(Value(RootKey::kLocalMachine, kTemp,
                  "C:\\Windows\\Installer\\{12345678-ABCD-EF01-2345-6789ABCDEF01}.msi"),
            "<none>");
  EXPECT_EQ(Value(RootKey::kLocalMachine, kTemp, "x{12345678-ABCD-EF01-2345-6789ABCDEF01}y"),
            "<none>");
  // The explicit length keeps the nul in the expected text; from a plain literal it would be cut
  // off.
  EXPECT_EQ(
      Value(RootKey::kLocalMachine, kTemp, "C:\\Other\\{AAAAAAAA-ABCD-EF01-2345-6789ABCDEF01}.msi"),
      std::string("1\0", 2));

  // Without a code, or without the key, nothing happens.
  CleanTempPackages(fake.registry, "");
  EXPECT_EQ(
      Value(RootKey::kLocalMachine, kTemp, "C:\\Other\\{AAAAAAAA-ABCD-EF01-2345-6789ABCDEF01}.msi"),
      std::string("1\0", 2));
  // With the key gone, the next call must return quietly and must not create it again.
  ASSERT_EQ(fake.registry.DeleteKey(RootKey::kLocalMachine, kTemp, 0), 0u);
  CleanTempPackages(fake.registry, kProduct);
  EXPECT_FALSE(fake.registry.HasKey(RootKey::kLocalMachine, kTemp));
}

// Runs one call against both registrations, one with a prefix before the old path and one with the
// path alone.
TEST_F(InstallerRegistryTest, SourceListsOfBothRegistrations) {
  const struct {
    RootKey root;
    std::string key;
    const char* last_used;
    const char* expected_last_used;
  } cases[] = {
      {RootKey::kCurrentUser, "SOFTWARE\\Microsoft\\Installer\\Products\\", "n;1;D:\\old\\",
       "n;1;C:\\Temp\\qex1\\"},
      {RootKey::kClassesRoot, "Installer\\Products\\", "D:\\old\\", "C:\\Temp\\qex1\\"},
  };
  for (const auto& c : cases) {
    const std::string list = c.key + kPacked + "\\SourceList";
    fake.registry.PutString(c.root, list, "LastUsedSource", c.last_used);
    fake.registry.PutString(c.root, list + "\\Media", "MediaPackage", "\\old\\");
    fake.registry.PutString(c.root, list + "\\Net", "1", "D:\\a\\");
    fake.registry.PutString(c.root, list + "\\Net", "3", "D:\\b\\");
    // Ends in a digit but is no number, so it must not count: the largest is 3, and the new
    // folders go to 4 and 5.
    fake.registry.PutString(c.root, list + "\\Net", "x9", "D:\\c\\");
  }
  UpdateProductSourceList(ctx.seams, ctx.Log, kProduct, "C:\\Temp\\qex1\\", "E:\\data\\", "\\");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const std::string list = c.key + kPacked + "\\SourceList";
    auto last_used = fake.registry.Get(c.root, list, "LastUsedSource");
    ASSERT_TRUE(last_used.has_value());
    EXPECT_EQ(last_used->type, platform::kRegExpandSz);
    EXPECT_EQ(last_used->data, c.expected_last_used + std::string(1, '\0'));
    EXPECT_EQ(Value(c.root, list + "\\Media", "MediaPackage"), std::string("\\\0", 2));
    // Thirteen characters of path plus the nul make 14.
    EXPECT_EQ(Value(c.root, list + "\\Net", "4"), std::string("C:\\Temp\\qex1\\\0", 14));
    EXPECT_EQ(Value(c.root, list + "\\Net", "5"), std::string("E:\\data\\\0", 9));
  }
}

// Runs as Windows 9x, where texts are stored as plain strings, on a registration that has the keys
// but not the values.
TEST_F(InstallerRegistryTest, SourceListWritesOnlyWhatExists) {
  fake.system_info.windows_nt = false;
  const std::string list =
      std::string("SOFTWARE\\Microsoft\\Installer\\Products\\") + kPacked + "\\SourceList";
  fake.registry.PutString(RootKey::kCurrentUser, list + "\\Media", "Other", "1");
  fake.registry.PutString(RootKey::kCurrentUser, list + "\\Net", "Other", "1");
  UpdateProductSourceList(ctx.seams, ctx.Log, kProduct, "C:\\m\\", "C:\\d\\", "\\");
  auto last_used = fake.registry.Get(RootKey::kCurrentUser, list, "LastUsedSource");
  // LastUsedSource is written even though it did not exist, unlike MediaPackage, which is only
  // replaced.
  ASSERT_TRUE(last_used.has_value());
  EXPECT_EQ(last_used->type, platform::kRegSz);
  EXPECT_EQ(last_used->data, std::string("C:\\m\\\0", 6));
  EXPECT_EQ(Value(RootKey::kCurrentUser, list + "\\Media", "MediaPackage"), "<none>");
  // "Other" is no number, so the numbering starts at 1.
  EXPECT_EQ(Value(RootKey::kCurrentUser, list + "\\Net", "1"), std::string("C:\\m\\\0", 6));
  EXPECT_EQ(Value(RootKey::kCurrentUser, list + "\\Net", "2"), std::string("C:\\d\\\0", 6));
  // Only the per-user registration was set up; the call must not create the other one.
  EXPECT_FALSE(fake.registry.HasKey(RootKey::kClassesRoot, "Installer\\Products"));
}

}  // namespace
}  // namespace qex
