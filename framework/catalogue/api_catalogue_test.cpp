#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/api/framework_context.h"
#include "framework/api/testing/api_testing.h"
#include "framework/api/vq_api.h"
#include "framework/catalogue/register_all.h"

namespace framework {
namespace {

// An enumeration event that collects the packages' file names into a vector of strings.
void VQ_STDCALL CollectFileName(void* self, GUID, BSTR file_name, VqBool, VqBool, VqBool, uint32_t,
                                uint32_t, uint32_t, uint32_t, int32_t) {
  static_cast<std::vector<std::string>*>(self)->push_back(Bstr::BstrToUtf8(file_name));
}

std::string Name(TVqAPI& api, const GUID& iid) {
  BSTR name = nullptr;
  CheckResult(api.GetInterfaceName(iid, &name));
  const std::string text = Bstr::BstrToUtf8(name);
  SysFreeString(name);
  return text;
}

// The API object with the program's catalogue as its RegisterAll.
class ApiCatalogueTest : public testing::ApiTest {
 protected:
  ApiCatalogueTest() { register_catalogue_ = &catalogue::RegisterCatalogue; }
};

TEST_F(ApiCatalogueTest, RegisterAllFillsTheCatalogue) {
  CheckResult(api().RegisterAll());
  EXPECT_EQ(
      Name(api(), {0x473EFEE4, 0xB162, 0x4954, {0x9B, 0x94, 0x8B, 0x2A, 0x33, 0xD3, 0xDC, 0x16}}),
      "INT_VQ_KP_ZUS_ZWUA_EKSPORT_DLG");
  EXPECT_EQ(api().GetCategoryCount(1), 1);
  EXPECT_EQ(api().GetCategoryCount(2), 13);
  EXPECT_EQ(api().GetCategoryCount(3), 1);
  EXPECT_EQ(api().GetCategoryCount(4), 0);
  EXPECT_EQ(api().GetCategoryCount(5), 0);
  // The first IID of category 2 is asked for, and fails: its package is not loaded.
  ComPtr<IUnknown> obj;
  CheckResult(api().GetCategoryInterface(2, 0, obj.Put()));
  EXPECT_FALSE(obj);
  EXPECT_NE(api().LogLinesCopy().front().find("INT_VQ_FI_FOLDER_SRODKI"), std::string::npos);

  const GUID vq_windows = {
      0x3AB9690C, 0xAAFF, 0x4C33, {0x97, 0xDD, 0x8A, 0x9F, 0xF4, 0xF5, 0x75, 0xA3}};
  EXPECT_EQ(api().IsPackageLoaded(vq_windows), 0);
  ASSERT_NE(api().FindPackageEntry(vq_windows), nullptr);

  std::vector<std::string> packages;
  api().EnumPackages(TVqEnumPackagesEvent{&CollectFileName, &packages});
  ASSERT_EQ(packages.size(), 73u);
  EXPECT_EQ(packages.front(), "VqApiMonitor.zpk");
  EXPECT_EQ(packages.back(), "VqPelto.zpk");

  // The sorted-tree keys, registered by the constructor as "[nieznany]", keep their factories.
  EXPECT_EQ(Name(api(), INT_VQ_SORTEDTREE), "INT_VQ_SORTEDTREE");
  const rInterface* tree = api().FindRecord(INT_VQ_SORTEDTREE_SMALL);
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->Name, "INT_VQ_SORTEDTREE_SMALL");
  EXPECT_TRUE(tree->HasFactory);
  EXPECT_EQ(GuidToText(tree->PackageID), "{348C1ED3-A299-45E4-9657-726A632D511D}");

  // A second run lists the category rows again.
  CheckResult(api().RegisterAll());
  EXPECT_EQ(api().GetCategoryCount(2), 26);
}

}  // namespace
}  // namespace framework
