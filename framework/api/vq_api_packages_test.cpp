#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/api/counted_object.h"
#include "framework/api/framework_context.h"
#include "framework/api/log_format.h"
#include "framework/api/testing/api_testing.h"
#include "framework/api/vq_api.h"

namespace framework {
namespace {

using testing::ApiTest;
using testing::CreateWidget;
using testing::kOtherIID;
using testing::kPackageID;
using testing::kWidgetIID;

constexpr char kModule[] = "VqWidgets.zpk";

// A plain object of a library (no framework object): it takes no lock on its package, so the
// library may go while the API object still caches it.
class LibraryObject : public VqCountedObject<IUnknown, NoGUID> {
 public:
  ~LibraryObject() override {
    if (testing::Events().destroying) testing::Events().destroying();
  }
};

HRESULT VQ_STDCALL CreateLibraryObject(IUnknown** obj) {
  *obj = new LibraryObject;
  (*obj)->AddRef();
  return S_OK;
}

class VqApiPackagesTest : public ApiTest {
 protected:
  // A module library that registers the widget's factory in "Initialize" and, when
  // `unregisters`, takes it back in "Finalize".
  void AddWidgetModule(bool unregisters) {
    auto& procedures = module_loader_.libraries[kModule].procedures;
    procedures["Initialize"] = [] { VqAPI()->RegisterFactory(&CreateWidget, kWidgetIID, 0, 0); };
    // At the API object's end VqAPI is already cleared when the libraries finalize.
    procedures["Finalize"] = [unregisters] {
      if (unregisters && VqAPI() != nullptr) VqAPI()->UnregisterFactory(kWidgetIID);
    };
    const Bstr file(kModule);
    CheckResult(api().RegisterPackage(kPackageID, file.get()));
    const Bstr key("INT_WIDGET");
    CheckResult(api().RegisterInterface(kWidgetIID, kPackageID, key.get(), 0, 1));
    api().SetAutoLoadPackages(1);
  }

  bool LogHas(const std::string& event) {
    for (const std::string& line : api().LogLinesCopy()) {
      if (line.starts_with(PadLeft(event, 30) + " ")) return true;
    }
    return false;
  }
};

// An interface asked for loads its library, which stays while the object lives and goes at the
// next look-up after the last reference is dropped.
TEST_F(VqApiPackagesTest, OnDemandLoadAndUnload) {
  AddWidgetModule(true);
  ComPtr<IUnknown> widget = Get(kWidgetIID);
  ASSERT_TRUE(widget);
  EXPECT_TRUE(module_loader_.IsLoaded(kModule));
  EXPECT_TRUE(LogHas("Load library succesfull."));
  EXPECT_TRUE(api().FindPackageEntry(kPackageID)->OnDemand);
  EXPECT_EQ(api().FindPackageEntry(kPackageID)->LockCount, 1);

  EXPECT_FALSE(Get(kOtherIID));
  EXPECT_TRUE(module_loader_.IsLoaded(kModule));

  widget.Reset();
  EXPECT_FALSE(Get(kOtherIID));
  EXPECT_FALSE(module_loader_.IsLoaded(kModule));
  EXPECT_EQ(module_loader_.calls,
            (std::vector<std::string>{"VqWidgets.zpk:Initialize", "VqWidgets.zpk:Finalize"}));
  EXPECT_TRUE(LogHas("Library unloaded."));
  EXPECT_EQ(api().IsPackageLoaded(kPackageID), 0);

  // Asked for again: loaded again.
  EXPECT_TRUE(Get(kWidgetIID));
  EXPECT_EQ(api().FindPackageEntry(kPackageID)->LoadCount, 2u);
}

// A library that leaves its factories registered when it goes: they are dropped with it, and
// the next look-up loads the library again instead of calling into freed code.
TEST_F(VqApiPackagesTest, FactoriesGoWithTheirLibrary) {
  AddWidgetModule(false);
  Get(kWidgetIID).Reset();
  EXPECT_FALSE(Get(kOtherIID));
  ASSERT_FALSE(module_loader_.IsLoaded(kModule));
  EXPECT_FALSE(api().FindRecord(kWidgetIID)->HasFactory);

  EXPECT_TRUE(Get(kWidgetIID));
  EXPECT_TRUE(module_loader_.IsLoaded(kModule));
}

// The object a singleton's factory cached is released while its library is still loaded, however
// the library goes: unloaded by name, unloaded at the API object's end, or failed in
// "Initialize" after it made the object.
TEST_F(VqApiPackagesTest, CachedObjectsGoBeforeTheirLibrary) {
  enum class Way { kUnloadByName, kApiObjectEnds, kFailedInitialize };
  for (const Way way : {Way::kUnloadByName, Way::kApiObjectEnds, Way::kFailedInitialize}) {
    SCOPED_TRACE(static_cast<int>(way));
    Start();
    module_loader_ = {};
    std::vector<bool> loaded_at_release;
    Events().destroying = [&] { loaded_at_release.push_back(module_loader_.IsLoaded(kModule)); };
    AddWidgetModule(false);
    auto& procedures = module_loader_.libraries[kModule].procedures;
    procedures["Initialize"] = [way] {
      VqAPI()->RegisterFactory(&CreateLibraryObject, kWidgetIID, 1, 0);
      if (way != Way::kFailedInitialize) return;
      ComPtr<IUnknown> widget;
      CheckResult(VqAPI()->GetInterface(kWidgetIID, widget.Put()));
      throw std::runtime_error("the library cannot start");
    };
    const Bstr file(kModule);
    GUID loaded = NoGUID;
    CheckResult(api().LoadPackage(kPackageID, file.get(), &loaded));
    if (way == Way::kUnloadByName) {
      Get(kWidgetIID).Reset();
      VqBool unloaded = 0;
      CheckResult(api().UnloadPackage(kPackageID, &unloaded));
      EXPECT_EQ(unloaded, 1);
    } else if (way == Way::kApiObjectEnds) {
      Get(kWidgetIID).Reset();
      scope_.reset();
    }
    EXPECT_FALSE(module_loader_.IsLoaded(kModule));
    EXPECT_EQ(loaded_at_release, std::vector<bool>{true});
    Events().destroying = nullptr;
  }
}

// A look-up whose package cannot be loaded fails, and ends the automatic load: a package loaded
// by name afterwards is not taken for one loaded on demand.
TEST_F(VqApiPackagesTest, FailedOnDemandLoadEndsTheAutomaticLoad) {
  AddWidgetModule(false);
  auto& procedures = module_loader_.libraries[kModule].procedures;
  const auto initialize = procedures["Initialize"];
  procedures["Initialize"] = [] { throw std::runtime_error("the library cannot start"); };
  EXPECT_FALSE(Get(kWidgetIID));

  procedures["Initialize"] = initialize;
  const Bstr file(kModule);
  GUID loaded = NoGUID;
  CheckResult(api().LoadPackage(kPackageID, file.get(), &loaded));
  ASSERT_NE(api().FindPackageEntry(kPackageID), nullptr);
  EXPECT_FALSE(api().FindPackageEntry(kPackageID)->OnDemand);
}

TEST_F(VqApiPackagesTest, ExplicitLoadWithoutGuidTakesAReservedOne) {
  auto& procedures = module_loader_.libraries["extra.zpk"].procedures;
  procedures["Initialize"] = [] {};
  procedures["Finalize"] = [] {};
  const Bstr file("extra.zpk");
  GUID loaded = NoGUID;
  CheckResult(api().LoadPackage(NoGUID, file.get(), &loaded));
  EXPECT_EQ(GuidToText(loaded), "{1E5CCBBF-4E8E-401C-8357-5D8A9FC5E61F}");
  VqBool unloaded = 0;
  CheckResult(api().UnloadPackage(loaded, &unloaded));
  EXPECT_EQ(unloaded, 1);
  EXPECT_EQ(api().FindPackageEntry(loaded), nullptr);
}

// The error of a library that cannot be unloaded reaches the caller of UnloadPackage as a failed
// result with its text; the library stays.
TEST_F(VqApiPackagesTest, UnloadingALibraryWithoutFinalizeFails) {
  module_loader_.libraries["plain.zpk"].procedures["Initialize"] = [] {};
  const Bstr file("plain.zpk");
  GUID loaded = NoGUID;
  CheckResult(api().LoadPackage(kPackageID, file.get(), &loaded));
  VqBool unloaded = 1;
  try {
    CheckResult(api().UnloadPackage(kPackageID, &unloaded));
    ADD_FAILURE() << "no error";
  } catch (const VqError& error) {
    EXPECT_EQ(std::string(error.what()),
              "Niewłaściwy format pliku ZPK (brak procedury Finalize): plain.zpk");
  }
  EXPECT_EQ(unloaded, 0);
  EXPECT_EQ(api().IsPackageLoaded(kPackageID), 1);
}

}  // namespace
}  // namespace framework
