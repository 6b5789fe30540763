/*
 * Runs RegisterAll against an in-memory registry and checks the state it leaves behind. The
 * fixture fills a fresh RuleKeepingRegistry before each test, and the tests read its maps and
 * counters. Calls are counted apart from stored entries, which is how repeats become visible: 75
 * package calls leave 73 packages, and 3320 interface calls leave 3316 records.
 */
#include "framework/catalogue/register_all.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "framework/api/com_support.h"

namespace framework::catalogue {
namespace {

// Applies the registry's rules to what RegisterAll hands it: a package keeps its first file
// name, an IID's record takes the package and category of its last row, and a row with a
// category appends its IID to that category's list.
class RuleKeepingRegistry : public CatalogueRegistry {
 public:
  struct Record {
    std::string name;
    std::string package;
    int category = 0;
  };

  void RegisterPackage(const GUID& package_id, std::string_view file_name) override {
    ++package_calls;
    const std::string guid = framework::GuidToText(package_id);
    if (!file_names.contains(guid)) {
      package_order.push_back(guid);
      file_names[guid] = std::string(file_name);
    }
  }

  void RegisterInterface(const GUID& iid, const GUID& package_id, std::string_view name,
                         int category, int reserved) override {
    ++interface_calls;
    reserved_values.push_back(reserved);
    // operator[] creates the record at the first row of an IID and returns the same one for later
    // rows, which then overwrite package and category. An empty name leaves the earlier name in
    // place.
    Record& record = records[framework::GuidToText(iid)];
    record.package = framework::GuidToText(package_id);
    record.category = category;
    if (!name.empty()) record.name = std::string(name);
    // Category 0 belongs to no list. The list is not searched first, so an IID with two
    // categorised rows would appear twice.
    if (category != 0) categories[category].push_back(framework::GuidToText(iid));
  }

  int package_calls = 0;
  int interface_calls = 0;
  std::vector<int> reserved_values;
  std::vector<std::string> package_order;
  std::map<std::string, std::string> file_names;
  std::map<std::string, Record> records;
  std::map<int, std::vector<std::string>> categories;
};

class RegisterAllTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterAll(registry_); }
  RuleKeepingRegistry registry_;
};

TEST_F(RegisterAllTest, RegistersEveryRowOnceWithReservedOne) {
  EXPECT_EQ(registry_.package_calls, 75);
  EXPECT_EQ(registry_.interface_calls, 3320);
  EXPECT_EQ(registry_.records.size(), 3316u);
  // Finding 3320 ones among 3320 calls shows that no call passed another value.
  EXPECT_EQ(std::count(registry_.reserved_values.begin(), registry_.reserved_values.end(), 1),
            3320);
}

TEST_F(RegisterAllTest, PackageTableFromVqApiMonitorToVqPelto) {
  // The assert guards front(), back() and the fixed positions 3 and 9 read below.
  ASSERT_EQ(registry_.package_order.size(), 73u);
  EXPECT_EQ(registry_.file_names[registry_.package_order.front()], "VqApiMonitor.zpk");
  EXPECT_EQ(registry_.file_names[registry_.package_order.back()], "VqPelto.zpk");
  // Registered again by later steps, yet in the table once, at the place of the first.
  EXPECT_EQ(registry_.package_order[3], "{1F024B23-D7CA-44A5-A59E-420DC4C216F3}");
  EXPECT_EQ(registry_.file_names["{1F024B23-D7CA-44A5-A59E-420DC4C216F3}"], "VqExportImportMF.zpk");
  EXPECT_EQ(registry_.package_order[9], "{C6652B11-D3C5-4014-98D2-9939A16790E2}");
  EXPECT_EQ(registry_.file_names["{C6652B11-D3C5-4014-98D2-9939A16790E2}"], "VqSettlement.zpk");
}

TEST_F(RegisterAllTest, VqWindowsIsRegisteredButNoRowNamesIt) {
  const std::string vq_windows = "{3AB9690C-AAFF-4C33-97DD-8A9FF4F575A3}";
  EXPECT_EQ(registry_.file_names[vq_windows], "VqWindows.zpk");
  for (const auto& [iid, record] : registry_.records) EXPECT_NE(record.package, vq_windows) << iid;
}

// Three rows carry this IID, for the ZUA, ZZA and ZWUA dialogs in that order. Each replaces the
// name before it, so the ZWUA key remains.
TEST_F(RegisterAllTest, TheLastOfThreeRowsNamesTheSharedIid) {
  EXPECT_EQ(registry_.records["{473EFEE4-B162-4954-9B94-8B2A33D3DC16}"].name,
            "INT_VQ_KP_ZUS_ZWUA_EKSPORT_DLG");
}

TEST_F(RegisterAllTest, CategoryLists) {
  EXPECT_EQ(registry_.categories[1].size(), 1u);
  // Asserted because element 0 is read below. Reading lists 1 to 3 through operator[] can create
  // those entries but not 4 or 5, so the contains checks stay meaningful.
  ASSERT_EQ(registry_.categories[2].size(), 13u);
  EXPECT_EQ(registry_.categories[3].size(), 1u);
  EXPECT_FALSE(registry_.categories.contains(4));
  EXPECT_FALSE(registry_.categories.contains(5));
  EXPECT_EQ(registry_.records[registry_.categories[2][0]].name, "INT_VQ_FI_FOLDER_SRODKI");
}

TEST_F(RegisterAllTest, SortedTreeKeysBelongToVqApi) {
  const std::string vq_api = "{348C1ED3-A299-45E4-9657-726A632D511D}";
  EXPECT_EQ(registry_.file_names[vq_api], "VqApi.zpk");
  const std::map<std::string, std::string> keys = {
      {"{960C7E09-B61E-42D9-AF9F-4D3216B5CD7E}", "INT_VQ_SORTEDTREE"},
      {"{C796D33C-9CD7-4B8E-A73C-F7247D65E342}", "INT_VQ_SORTEDTREE_SMALL"},
      {"{40528A5F-5DDD-4A70-9902-DF78FEFC3518}", "INT_VQ_SORTEDTREE_INTERFACES"},
  };
  for (const auto& [iid, key] : keys) {
    EXPECT_EQ(registry_.records[iid].name, key);
    EXPECT_EQ(registry_.records[iid].package, vq_api);
  }
}

}  // namespace
}  // namespace framework::catalogue
