// The real loader with the project's module libraries, which lie beside this program.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "framework/api/com_support.h"
#include "framework/api/log_format.h"
#include "framework/api/vq_api.h"
#include "framework/catalogue/catalogue.h"
#include "framework/catalogue/register_all.h"
#include "platform/fake/fake_message_boxes.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_module_loader.h"
#include "platform/win32/win32_ui.h"

namespace framework {
namespace {

const catalogue::InterfaceRegistration& Row(std::string_view key) {
  for (const auto& row : catalogue::InterfaceRegistrations()) {
    if (row.name == key) return row;
  }
  ADD_FAILURE() << "no catalogue row " << key;
  return catalogue::InterfaceRegistrations().front();
}

class ModuleLoadingTest : public ::testing::Test {
 protected:
  ModuleLoadingTest()
      : scope_(VqApiSettings{&boxes_, &clock_, false, false, &loader_, &ui_,
                             &catalogue::RegisterCatalogue}) {
    CheckResult(api().RegisterAll());
    api().SetAutoLoadPackages(1);
  }

  TVqAPI& api() { return scope_.api(); }
  ComPtr<IUnknown> Get(const GUID& iid) {
    ComPtr<IUnknown> obj;
    CheckResult(api().GetInterface(iid, obj.Put()));
    return obj;
  }
  int LogCount(const std::string& event) {
    int count = 0;
    for (const std::string& line : api().LogLinesCopy()) {
      if (line.starts_with(PadLeft(event, 30) + " ")) ++count;
    }
    return count;
  }

  platform::FakeMessageBoxes boxes_;
  platform::Win32Clock clock_;
  platform::Win32ModuleLoader loader_;
  platform::Win32Ui ui_;
  ScopedVqAPI scope_;
};

TEST_F(ModuleLoadingTest, AnInterfaceLoadsItsLibraryWhichGoesWithTheLastReference) {
  const auto& progress = Row("INT_VQ_PROGRESS");
  ComPtr<IUnknown> first = Get(progress.iid);
  ASSERT_TRUE(first);
  const rPackage* package = api().FindPackageEntry(progress.package_id);
  ASSERT_NE(package, nullptr);
  EXPECT_EQ(package->FileName, "VqUtils.zpk");
  EXPECT_NE(package->Handle, 0u);
  EXPECT_TRUE(package->OnDemand);
  EXPECT_EQ(package->FactoryCount, 2u);
  EXPECT_EQ(package->LockCount, 1);
  EXPECT_EQ(LogCount("Load library succesfull."), 1);

  // A second object of the library: loaded once, locked twice.
  ComPtr<IUnknown> second = Get(Row("INT_VQ_LOG").iid);
  ASSERT_TRUE(second);
  EXPECT_EQ(api().FindPackageEntry(progress.package_id)->LoadCount, 1u);
  EXPECT_GE(api().FindPackageEntry(progress.package_id)->LockCount, 2);

  // Still referenced: a look-up of another package's interface leaves the library loaded.
  first.Reset();
  EXPECT_TRUE(Get(INT_VQ_SORTEDTREE));
  EXPECT_NE(api().FindPackageEntry(progress.package_id)->Handle, 0u);

  // The singleton's cache lets go with the last outside reference.
  second.Reset();
  EXPECT_TRUE(Get(INT_VQ_SORTEDTREE));
  EXPECT_EQ(api().FindPackageEntry(progress.package_id)->Handle, 0u);
  EXPECT_EQ(LogCount("Library unloaded."), 1);
  EXPECT_EQ(api().FindPackageEntry(progress.package_id)->FactoryCount, 0u);

  // Asked for again, the library comes back.
  EXPECT_TRUE(Get(progress.iid));
  EXPECT_EQ(api().FindPackageEntry(progress.package_id)->LoadCount, 2u);
}

TEST_F(ModuleLoadingTest, ExplicitLoadsOfLibrariesWithoutGuid) {
  GUID loaded = NoGUID;
  // No "Initialize": not a module. The failed loads keep reserved GUIDs 1 and 2 taken.
  CheckResult(api().LoadPackage(NoGUID, Bstr("VqNoInitialize.zpk").get(), &loaded));
  EXPECT_TRUE(SameGUID(loaded, NoGUID));
  CheckResult(api().LoadPackage(NoGUID, Bstr("VqMissing.zpk").get(), &loaded));
  EXPECT_TRUE(SameGUID(loaded, NoGUID));
  EXPECT_EQ(LogCount("Load library failed."), 2);

  // No "Finalize": loaded under reserved GUID 3; its unload fails with the error and leaves it.
  CheckResult(api().LoadPackage(NoGUID, Bstr("VqNoFinalize.zpk").get(), &loaded));
  EXPECT_EQ(GuidToText(loaded), "{E77A2FF8-EC79-4FB2-A871-E21826613374}");
  VqBool unloaded = 1;
  EXPECT_NE(api().UnloadPackage(loaded, &unloaded), S_OK);
  EXPECT_EQ(Bstr::Attach(VqTakeErrorText()).ToUtf8(),
            "Niewłaściwy format pliku ZPK (brak procedury Finalize): VqNoFinalize.zpk");
  EXPECT_EQ(unloaded, 0);
  EXPECT_EQ(api().IsPackageLoaded(loaded), 1);
  EXPECT_EQ(LogCount("Library unloaded."), 0);
}

TEST_F(ModuleLoadingTest, ALibraryReadsTheProgramsLogThroughTheApiObject) {
  const Bstr marker("Zażółć gęślą jaźń");
  api().Log(marker.get(), 0);
  const std::vector<std::string> before = api().LogLinesCopy();
  ASSERT_TRUE(before[0].starts_with("Zażółć gęślą jaźń "));
  GUID loaded = NoGUID;
  CheckResult(api().LoadPackage(NoGUID, Bstr("VqLogReader.zpk").get(), &loaded));
  EXPECT_FALSE(SameGUID(loaded, NoGUID));
  // Newest first: the load's own line, then the line the library wrote while it initialized.
  const std::vector<std::string> after = api().LogLinesCopy();
  ASSERT_EQ(after.size(), before.size() + 2);
  EXPECT_TRUE(after[0].starts_with(PadLeft("Load library succesfull.", 30) + " "));
  EXPECT_TRUE(after[1].starts_with("VqLogReader: " + std::to_string(before.size()) +
                                   " lines, newest: " + before[0] + " "))
      << after[1];
  VqBool unloaded = 0;
  CheckResult(api().UnloadPackage(loaded, &unloaded));
  EXPECT_EQ(unloaded, 1);
}

}  // namespace
}  // namespace framework
