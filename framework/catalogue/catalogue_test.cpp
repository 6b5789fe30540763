/*
 * Pins the catalogue's three tables, Steps, PackageRegistrations and InterfaceRegistrations, to
 * known counts, orders and values, so that an accidental edit of the data shows up as a failing
 * test. The tests read the tables directly and register nothing. A row points to its step by
 * number and to its package by GUID; GuidToText turns GUIDs into text so that they can serve as
 * map keys and be compared with literals. Totals agree across the tests: the rows per step and the
 * rows per package both add up to 3320. A deliberate change of the data therefore often needs
 * several expectations changed together.
 */
#include "framework/catalogue/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "framework/api/com_support.h"

namespace framework::catalogue {
namespace {

// Three interface rows name this package although no package registration carries it. The tests
// keep it apart from the expected package list: its rows are counted on their own, and SampleKeys
// expects this GUID where other samples have a package name.
constexpr char kUnregisteredPackage[] = "{86A3673D-09B9-45E4-BF8F-52E9B2FB913E}";

// Step numbers must run without gaps, each one more than its index, so steps[45] is step 46. The
// size is asserted first because the checks below read up to index 54.
TEST(CatalogueData, StepsRunFromOneToFiftyFiveUnderTheirRoutines) {
  const auto steps = Steps();
  ASSERT_EQ(steps.size(), 55u);
  for (size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(steps[i].number, static_cast<int>(i) + 1);
  EXPECT_EQ(steps[0].routine, "RegisterApiMonitorInterfaces");
  EXPECT_EQ(steps[6].routine, "RegisterPreviewInterfaces");
  EXPECT_EQ(steps[45].routine, "RegisterAll");
  EXPECT_EQ(steps[54].routine, "RegisterDeclarationsUpgradeInterfaces");
}

// RegisterAll walks the tables step by step, so both must be in step order.
TEST(CatalogueData, RegistrationsComeInStepOrder) {
  const auto packages = PackageRegistrations();
  const auto rows = InterfaceRegistrations();
  // The strict comparison accepts equal neighbours, so many entries may share a step; only an
  // entry with a lower step than the one before it fails. RegisterAll moves a single cursor
  // forward through each table, so such an entry would stop the cursor and leave itself and
  // everything behind it unregistered.
  EXPECT_TRUE(std::is_sorted(packages.begin(), packages.end(),
                             [](auto& a, auto& b) { return a.step < b.step; }));
  EXPECT_TRUE(
      std::is_sorted(rows.begin(), rows.end(), [](auto& a, auto& b) { return a.step < b.step; }));
}

TEST(CatalogueData, RowsPerStep) {
  // Steps 4 and 28 have no interface rows but still belong to the list. The counts add up to 3320,
  // the total checked in OnlyTheListedIidsHaveMoreThanOneRow, so moving a row to another step
  // changes two entries here, while adding a row changes one entry and that total.
  const std::map<int, int> expected = {
      {1, 1},   {2, 20},   {3, 139}, {4, 0},    {5, 454},  {6, 16},   {7, 47},   {8, 2},
      {9, 1},   {10, 86},  {11, 87}, {12, 457}, {13, 214}, {14, 663}, {15, 20},  {16, 77},
      {17, 16}, {18, 117}, {19, 54}, {20, 36},  {21, 17},  {22, 3},   {23, 1},   {24, 160},
      {25, 54}, {26, 2},   {27, 16}, {28, 0},   {29, 19},  {30, 34},  {31, 21},  {32, 3},
      {33, 10}, {34, 14},  {35, 5},  {36, 102}, {37, 7},   {38, 19},  {39, 5},   {40, 55},
      {41, 90}, {42, 2},   {43, 2},  {44, 5},   {45, 1},   {46, 3},   {47, 145}, {48, 1},
      {49, 4},  {50, 3},   {51, 1},  {52, 1},   {53, 1},   {54, 5},   {55, 2}};
  std::map<int, int> actual;
  // Every step starts at zero; otherwise steps 4 and 28 would be absent from the map and the
  // comparison would fail. A row whose step number is not in Steps adds a key of its own and fails
  // the comparison as well.
  for (const auto& step : Steps()) actual[step.number] = 0;
  for (const auto& row : InterfaceRegistrations()) ++actual[row.step];
  EXPECT_EQ(actual, expected);
}

// Checks three things for each package: the place of its first registration, its file name and the
// number of rows that name it. A package may be registered more than once, so the 75 registrations
// reduce to 73 packages.
TEST(CatalogueData, PackagesAndTheirRowsInOrderOfFirstRegistration) {
  struct Expected {
    const char* guid;
    const char* name;
    int rows;
  };
  // The order matters, since entry i is compared with the i-th distinct package. The names leave
  // out the extension, which the comparison adds. The row counts sum to 3317; the remaining three
  // of the 3320 rows belong to kUnregisteredPackage.
  const std::vector<Expected> expected = {
      {"{ED0755D1-9467-473A-B331-74A0AD676E57}", "VqApiMonitor", 1},
      {"{E0D0494E-2C68-4679-A1FD-00859DC00548}", "VqInterbase", 21},
      {"{6233E959-7862-46BC-82C5-49F2A4122654}", "VqExportImportEngine", 2},
      {"{1F024B23-D7CA-44A5-A59E-420DC4C216F3}", "VqExportImportMF", 1},
      {"{57C1E495-415F-42F5-8107-EF83443B6288}", "VqEksportImport", 142},
      {"{9DD13103-C0FB-4823-9490-8E33305D9967}", "VqShared", 143},
      {"{74DB345E-BAE0-40FD-A776-298D1C507842}", "VqOptions", 76},
      {"{3AB9690C-AAFF-4C33-97DD-8A9FF4F575A3}", "VqWindows", 0},
      {"{C7C4C149-D74E-4F00-906C-62BCD319D69D}", "VqDictionary", 115},
      {"{C6652B11-D3C5-4014-98D2-9939A16790E2}", "VqSettlement", 77},
      {"{7BF11FC2-2994-4541-97BF-6D6247A91044}", "VqRFAppMain", 1},
      {"{F5737566-F29C-492A-A9BD-10AB9338038B}", "VqLogin", 9},
      {"{8A299A90-37D6-4BAA-B7D0-EDCE5BE271AB}", "VqContact", 45},
      {"{A7FF9D83-D5E9-41DB-86BE-936E004CBA99}", "VqSmKlasyPodst", 110},
      {"{DF2AA824-3292-4856-B8A4-6169470A67CB}", "VqAlarms", 16},
      {"{3D804BA6-1F96-4591-8B6D-4EFB37274CF1}", "VqPreview", 19},
      {"{70EBC7B4-8A19-4FE9-9760-9B9BB5E7588A}", "VqXmlDefinitions", 2},
      {"{95719561-0535-4328-9E00-81F876A228DC}", "VqUtils", 15},
      {"{6F3D193C-5D04-41D9-B940-DCB0A59A798E}", "VqAdComponents", 1},
      {"{681BF192-E7DC-4D04-8E70-BC30D6136E7C}", "VqAd", 95},
      {"{CAAAAC52-9088-4854-9448-7878D52702DE}", "VqAdUpgradeFunctions", 1},
      {"{88B05675-8C42-4EC3-A61C-CAF897F51B2B}", "VqSQLMain", 9},
      {"{5E12CCBD-48CD-495B-A79D-D7ED864251A6}", "VqKbBank", 31},
      {"{429759CE-67EE-4632-BD53-F5919F200C85}", "VqKBCashDesk", 52},
      {"{92064119-200D-4BEC-9E4E-9845267629E8}", "VqSM", 100},
      {"{76C41C40-BCBC-4DF7-BB80-444454A47777}", "VqSpMain", 216},
      {"{21121656-7F86-48E0-A591-F7F0C2125F44}", "vqspahreports", 60},
      {"{8B886BEE-9881-4631-AD6D-826CE1633942}", "VqFiCommon", 110},
      {"{103589F9-9CCA-484F-BFBB-06583779EABC}", "VqFiAccounts", 27},
      {"{8B8D1E35-6C6F-44BF-9C31-BA008CD45099}", "VqFiAccountsFolders", 23},
      {"{BE9A4A6F-2BCC-4A18-827D-0012192511CC}", "VqFiDocument", 12},
      {"{24057A87-20BC-4D6D-90F7-E5320BBCD416}", "VqAfFiReports", 37},
      {"{014D1F75-C5A6-4F75-ACC8-0F32A180A15D}", "VqMpCommon", 4},
      {"{5F93A289-4A62-4542-BCC5-33C5C081C6E1}", "VqESprawozdaniaFinansowe", 1},
      {"{FB4E402C-698A-42D1-A2B7-AEF5BDD96993}", "VqBialaListaPodatnikow", 3},
      {"{094B547A-6ACF-4006-A4ED-39AA809F6CBD}", "VqKpPlace", 16},
      {"{0574CF38-86A5-4028-A308-3FFAF10C4466}", "VqKpKartoteki", 559},
      {"{AA090446-1AB8-4119-AE16-36822C25CCB5}", "VqKpListyPlac", 43},
      {"{13F572BD-6E85-4946-A25E-C9D3A297B859}", "VqAfKpReports", 61},
      {"{1DB4CFB7-93A2-4FF2-92B2-FCA3818DA321}", "VqSt", 77},
      {"{5AD23366-B477-4DD2-ACF2-1225B8908869}", "VqStZestawienia", 16},
      {"{A119C818-938D-42B9-9E62-17545FA447E7}", "VqKRDictionary", 117},
      {"{509AA630-8251-467B-86FD-984BCC32C04C}", "VqOzMain", 1},
      {"{8ED2872D-8DE6-4AB9-B0B2-564BF5F39E34}", "VqOzDictionary", 43},
      {"{A2D69A14-19B5-496D-8F97-0A2D09656B7B}", "VqOzExportImport", 4},
      {"{402149E1-1F69-4B6F-9CBB-B7F5E3AEF5B5}", "VqOzOther", 6},
      {"{81350012-24BC-4710-9126-2C9FBA0503FB}", "VqGRReportMaster", 36},
      {"{24E4C90C-88BF-4312-9CD7-0020F160AEBD}", "VqAccountPattern", 17},
      {"{97C8F63A-ADB3-4747-8013-5FBF736C133A}", "VqExportDbf", 3},
      {"{94BE95D4-BC41-46D7-B5D8-DBF66C42CCC5}", "VqCRM", 154},
      {"{56182007-917A-402F-9786-32854E4E230E}", "VqCRMExtra", 1},
      {"{CB43A942-AB0F-4275-8347-1F1C2C51CCA3}", "VqDeclarations", 53},
      {"{FE8DD0E8-D8A4-4A2F-A966-F3596FCEF2B9}", "VqDeclarationPreview", 2},
      {"{08A80122-60B2-4E53-9228-6DE8D8A5535C}", "VqDocCodes", 16},
      {"{125DCAB3-996B-44A4-83DC-BAB7621D62E3}", "VqScriptManager", 18},
      {"{8FF0A338-C315-49B9-AB18-F35D6F1F2AF7}", "VqStDictionary", 34},
      {"{1767E7A5-1952-4F5D-8B43-AC4063ADBE2F}", "VqSpEDI", 21},
      {"{C61C74E5-78B1-451B-BC41-EAEDBF08CB97}", "VqSkryptManager2", 3},
      {"{E8448532-9A06-4772-B0B3-1CE140FF8152}", "VqEksportImportInne", 19},
      {"{31524438-6952-444A-A8F5-3B469C1B549D}", "VqVFS", 5},
      {"{0D1E0FC0-5D88-4225-8896-A5AE49934936}", "VqAfReport", 100},
      {"{159FB619-F7E8-4FAA-8D00-E845F71BA0AC}", "VqAfDOSReports", 18},
      {"{23C79FDA-E091-4FEF-BABD-042172F27BCB}", "VqSpDetal", 5},
      {"{C58FF525-67BF-4A4C-8144-A7495599D11E}", "VqKluczePodzialowe", 54},
      {"{0082C036-A26F-48FE-9F77-5535730B8D28}", "VqFiJednostkiSFP", 78},
      {"{14242F18-BB06-421B-854C-BAFC39E39EA5}", "VqTesty", 2},
      {"{F8DF4570-3169-4C18-80E7-888B08EBE874}", "VqWtyczki", 2},
      {"{F4CBC740-D36F-4FD1-BE19-37D6A2BB6E27}", "VqWtyczkiImportXML", 3},
      {"{348C1ED3-A299-45E4-9657-726A632D511D}", "VqApi", 3},
      {"{4230202F-DD13-4B4B-ACB0-7770F40BBB61}", "VqPrCommon", 74},
      {"{B7B2C71A-ECC1-409C-80C6-97F744358521}", "VqPrZlecenie", 46},
      {"{385BE2A2-4687-4F03-B2FC-67CB4E235872}", "VqPrAfReports", 25},
      {"{35E299A8-C0F2-461F-A838-AE05BC53B857}", "VqPelto", 5},
  };
  std::vector<std::string> first_registrations;
  std::map<std::string, std::string> file_names;
  for (const auto& package : PackageRegistrations()) {
    const std::string guid = framework::GuidToText(package.package_id);
    // The lookup has to come before the emplace below, which makes the GUID known. A repeated GUID
    // is neither added to the order again nor given a new name, because emplace leaves an existing
    // entry alone, so the first file name wins.
    if (!file_names.contains(guid)) first_registrations.push_back(guid);
    file_names.emplace(guid, package.file_name);
  }
  EXPECT_EQ(PackageRegistrations().size(), 75u);
  std::map<std::string, int> rows;
  for (const auto& row : InterfaceRegistrations()) ++rows[framework::GuidToText(row.package_id)];

  // The loop indexes both lists with the same i, so unequal lengths have to end the test here.
  ASSERT_EQ(first_registrations.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(first_registrations[i], expected[i].guid);
    EXPECT_EQ(file_names[expected[i].guid], std::string(expected[i].name) + ".zpk");
    // For a package without rows, such as VqWindows, operator[] creates the entry with 0, which is
    // the expected count.
    EXPECT_EQ(rows[expected[i].guid], expected[i].rows);
  }
  // The loop above looks only at listed packages, so the rows of the unlisted one need a check of
  // their own.
  EXPECT_EQ(rows[kUnregisteredPackage], 3);
  EXPECT_FALSE(file_names.contains(kUnregisteredPackage));
}

// Groups the row names by IID. The 3320 rows fall on 3316 IIDs, so four rows are surplus: two IIDs
// occur twice and one occurs three times, which gives 1 + 1 + 2 = 4.
TEST(CatalogueData, OnlyTheListedIidsHaveMoreThanOneRow) {
  const auto rows = InterfaceRegistrations();
  EXPECT_EQ(rows.size(), 3320u);
  std::map<std::string, std::vector<std::string>> keys_by_iid;
  // Names are collected in table order, so the expected lists below also fix which row of a shared
  // IID comes last. RegisterAll hands the rows on in the same order, and a registry that
  // overwrites its record keeps that last one.
  for (const auto& row : rows) keys_by_iid[framework::GuidToText(row.iid)].emplace_back(row.name);
  EXPECT_EQ(keys_by_iid.size(), 3316u);

  std::map<std::string, std::vector<std::string>> shared;
  for (const auto& [iid, keys] : keys_by_iid) {
    if (keys.size() > 1) shared[iid] = keys;
  }
  const std::map<std::string, std::vector<std::string>> expected = {
      {"{940CE61A-F7DB-449D-B7F7-91A1848151BB}",
       {"INT_VQ_TAGS_IMPORT_PARAMS", "INT_VQ_TAGS_IMPORT_PARAMS"}},
      {"{982F2A4D-278D-41C3-BC79-62D01B003B1F}",
       {"INT_VQ_TYTULY_NAUKOWE_LIST", "INT_VQ_TYTULY_NAUKOWE_LIST"}},
      {"{473EFEE4-B162-4954-9B94-8B2A33D3DC16}",
       {"INT_VQ_KP_ZUS_ZUA_EKSPORT_DLG", "INT_VQ_KP_ZUS_ZZA_EKSPORT_DLG",
        "INT_VQ_KP_ZUS_ZWUA_EKSPORT_DLG"}},
  };
  // Comparing the whole map catches both directions: an IID that newly gets a second row and a
  // listed one that loses its extra row.
  EXPECT_EQ(shared, expected);
}

// Rows whose IID and category are fixed, in registration order: the category rows (the order of
// the category lists) and the sorted-tree keys of the API unit.
TEST(CatalogueData, RowsWithFixedIids) {
  struct Expected {
    int step;
    const char* key;
    const char* iid;
    const char* package;
    int category;
  };
  // Eighteen rows: thirteen of category 2, one each of categories 1 and 3, and three of category 0
  // from step 46. Only their order among themselves is checked; other rows may lie between them in
  // the table.
  const Expected expected[] = {
      {13, "INT_VQ_FI_FOLDER_SRODKI", "{D816E5D0-DBD1-46F1-81A7-7B54668951D3}",
       "VqFiAccountsFolders", 2},
      {13, "INT_VQ_FI_FOLDER_RODZAJE_KS", "{45420044-BC8C-4687-886A-694498FBF871}",
       "VqFiAccountsFolders", 2},
      {13, "INT_VQ_FI_FOLDER_MIEJSCA_UZYTKOWANIA", "{41A72B5F-2003-4A26-9BFF-20870002E166}",
       "VqFiAccountsFolders", 2},
      {13, "INT_VQ_FI_FOLDER_CONTACTS", "{6791C2F4-98F9-4B93-9E19-21986719EF81}",
       "VqFiAccountsFolders", 2},
      {13, "INT_VQ_FI_FOLDER_CONTACTS_GROUP", "{ECA8C499-84FB-4FAE-AE8F-1D6DEC9339DE}",
       "VqFiAccountsFolders", 2},
      {13, "INT_VQ_FI_FOLDER_RACHUNKI", "{3708F3F3-5E76-4719-B777-708584F7D3DC}",
       "VqFiAccountsFolders", 2},
      {13, "INT_VQ_FI_FOLDER_KASY", "{50A443F3-6A7D-4D09-9F85-EAA3D7386430}", "VqFiAccountsFolders",
       2},
      {13, "INT_VQ_FI_FOLDER_DODATKOWE", "{41BE3421-F465-4775-923E-0C405A2EA5EF}",
       "VqFiAccountsFolders", 2},
      {13, "INT_VQ_FI_FOLDER_MAGAZYNY", "{6C689D67-51E4-45F2-85FF-C3DB17CB03B0}",
       "VqFiAccountsFolders", 2},
      {13, "INT_VQ_FI_FOLDER_GRUPY_ARTYKULOW", "{F8719C32-1293-489F-8DB3-5228CF26C50D}",
       "VqFiAccountsFolders", 2},
      {13, "INT_VQ_FI_FOLDER_ARTYKULY", "{2F740477-A89F-4AD1-8D6D-5811D89ACFD3}",
       "VqFiAccountsFolders", 2},
      {13, "INT_VQ_FI_FOLDER_STANOWISKA_KOSZT", "{EA8D41FC-A43F-44D3-9A15-A95B4182255C}",
       "VqFiAccountsFolders", 2},
      {13, "INT_VQ_FI_FOLDER_DOWOLNE", "{82F3B4EE-3455-40E9-ABC0-B8924A8C9D2A}",
       "VqFiAccountsFolders", 2},
      {29, "INT_VQ_SCRIPT_INFO_FUNKCJE", "{05CE0C8D-2C84-4F3B-BAFF-ADBE4092376B}",
       "VqScriptManager", 1},
      {32, "INT_VQ_KP_SKRYPT_ADAPTER_FORMULA", "{B630536B-89B2-456D-9193-A485CEE6E109}",
       "VqSkryptManager2", 3},
      {46, "INT_VQ_SORTEDTREE", "{960C7E09-B61E-42D9-AF9F-4D3216B5CD7E}", "VqApi", 0},
      {46, "INT_VQ_SORTEDTREE_SMALL", "{C796D33C-9CD7-4B8E-A73C-F7247D65E342}", "VqApi", 0},
      {46, "INT_VQ_SORTEDTREE_INTERFACES", "{40528A5F-5DDD-4A70-9902-DF78FEFC3518}", "VqApi", 0},
  };
  std::map<std::string, std::string> package_names;
  for (const auto& package : PackageRegistrations()) {
    std::string name(package.file_name);
    // Cutting the last four characters removes the extension, so "VqApi.zpk" becomes "VqApi" and
    // matches the short names above. This relies on file names ending in a dot and three letters.
    package_names[framework::GuidToText(package.package_id)] = name.substr(0, name.size() - 4);
  }
  // The pointers are used after the loop that collects them, so InterfaceRegistrations must give a
  // view of lasting storage; rows held in a temporary container would be gone by then.
  std::vector<const InterfaceRegistration*> fixed;
  for (const auto& row : InterfaceRegistrations()) {
    // The three rows of step 46 have category 0, so testing the category alone would miss them.
    if (row.category != 0 || row.step == 46) fixed.push_back(&row);
  }
  ASSERT_EQ(fixed.size(), std::size(expected));
  for (size_t i = 0; i < fixed.size(); ++i) {
    SCOPED_TRACE(expected[i].key);
    EXPECT_EQ(fixed[i]->step, expected[i].step);
    EXPECT_EQ(fixed[i]->name, expected[i].key);
    EXPECT_EQ(framework::GuidToText(fixed[i]->iid), expected[i].iid);
    EXPECT_EQ(package_names[framework::GuidToText(fixed[i]->package_id)], expected[i].package);
    EXPECT_EQ(fixed[i]->category, expected[i].category);
  }
}

// A sample of keys, the irregular ones among them, each with the package and step of its row.
TEST(CatalogueData, SampleKeys) {
  struct Expected {
    const char* key;
    const char* package;
    int step;
  };
  // Keys are looked up exactly as spelled here, including prefixes such as IN_ and IINT_. Tidying
  // a spelling in the catalogue would make its lookup fail. The order of the samples has no
  // meaning, as each is searched for from the start of the table.
  const Expected expected[] = {
      {"INT_VQAPIMONITOR_WINDOW", "VqApiMonitor", 1},
      {"INT_VQ_OPERATIONS_LOG", "VqInterbase", 23},
      {"INT_SCRIPT", "VqInterbase", 2},
      {"IN_VQ_KP_ZNACZNIKI_REJESTR", "VqKpPlace", 14},
      {"IINT_VQ_KP_NADGODZINY_VIEW", "VqKpKartoteki", 14},
      {"INT_VQ_VQ_JSFP_DOKUMENTY_PF_EXPORT_PARAMS", "VqFiJednostkiSFP", 41},
      {"INT_VQ_KLCZUE_PODZIALOWE", "VqKluczePodzialowe", 40},
      {"INT_RF_MAINWINDOW", "VqRFAppMain", 5},
      {"INT_VQ_CHROMIUM", "VqShared", 51},
      {"INT_VQ_FI_INVOICE_ONLINE_IMPORT_CONFIGURATION_EDIT", "VqPelto", 54},
      {"INT_VQ_KOMUNIKACJA_MARKETINGOWA", kUnregisteredPackage, 5},
      {"INT_VQ_KOMUNIKACJA_KANALY", kUnregisteredPackage, 48},
  };
  std::map<std::string, std::string> package_names;
  for (const auto& package : PackageRegistrations()) {
    std::string name(package.file_name);
    package_names[framework::GuidToText(package.package_id)] = name.substr(0, name.size() - 4);
  }
  for (const auto& sample : expected) {
    SCOPED_TRACE(sample.key);
    const auto rows = InterfaceRegistrations();
    // The search stops at the first row with the key, so for a key that occurs twice only the
    // earlier row is compared.
    const auto row =
        std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.name == sample.key; });
    // The end iterator must not be dereferenced, hence an assert, which ends the whole test at the
    // first key that is not found.
    ASSERT_NE(row, rows.end());
    const std::string package = framework::GuidToText(row->package_id);
    // A row whose package has no registration falls back to the GUID text, which is how the two
    // kUnregisteredPackage samples match. Asking contains first also keeps operator[] from
    // inserting an empty name for that GUID.
    EXPECT_EQ(package_names.contains(package) ? package_names[package] : package, sample.package);
    EXPECT_EQ(row->step, sample.step);
  }
}

}  // namespace
}  // namespace framework::catalogue
