/*
 * Exercises the API object's registry, object look-up, reference counting, package locks,
 * enumeration and log. A typical test describes an IID with Register, gives it a maker with
 * RegisterFactory and asks for the object with Get. It then compares the record from FindRecord
 * with the widget tallies in Events(), the message boxes in boxes_ and the log, whose index 0 is
 * the newest line. Counts are compared as absolute numbers, so a test relies on those tallies
 * starting at zero.
 */
#include "framework/api/vq_api.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/api/log_format.h"
#include "framework/api/testing/api_testing.h"

namespace framework {
namespace {

using testing::ApiTest;
using testing::CreateWidget;
using testing::Events;
using testing::kOtherIID;
using testing::kPackageID;
using testing::kWidgetIID;

// The fake locale's short date and long time.
const char kStamp[] = " 12/12/2026 14:30:05";

// Builds the expected line with the ApiLogLine formatter, so these comparisons check the event,
// name and IID; the column layout itself is pinned by the literal in
// UnregisteredInterfaceFailsWithALogLineAndNoCounter.
std::string GetLine(const std::string& event, const std::string& name, const GUID& iid) {
  return ApiLogLine(event, 30, "Name:", 5, name, GuidToText(iid)) + kStamp;
}

// CheckResult raises a failed registration, so a test stops here and does not go on with a
// half-filled registry.
void Register(IVqAPI& api, const GUID& iid, const std::string& name, const GUID& package,
              uint8_t category) {
  const Bstr text(name);
  CheckResult(api.RegisterInterface(iid, package, text.get(), category, 1));
}

using VqApiTest = ApiTest;

TEST_F(VqApiTest, UnregisteredInterfaceFailsWithALogLineAndNoCounter) {
  EXPECT_FALSE(Get(kWidgetIID));
  // A failed look-up must not create a record, which is why there is no failure counter to read
  // here, unlike for an IID that is registered but has no factory.
  EXPECT_EQ(api().FindRecord(kWidgetIID), nullptr);
  const std::vector<std::string> log = api().LogLinesCopy();
  ASSERT_EQ(log.size(), 1u);
  // "%30s %5s %50s, %5s %36s" with an empty name column.
  EXPECT_EQ(log[0], "         Get interface failed. Name: " + std::string(50, ' ') +
                        ", Guid: [{11111111-2222-3333-4444-555555555555}]" + kStamp);
  // Warnings are off unless Start is told otherwise, so the log line is the sole trace of the
  // failure.
  EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(VqApiTest, SingletonIsSharedAndCountsEveryReferenceHeld) {
  Register(api(), kWidgetIID, "INT_WIDGET", kPackageID, 1);
  ASSERT_TRUE(api().RegisterFactory(&CreateWidget, kWidgetIID, 1, 0));
  ComPtr<IUnknown> first = Get(kWidgetIID);
  ComPtr<IUnknown> second = Get(kWidgetIID);
  EXPECT_EQ(first.get(), second.get());
  EXPECT_EQ(Events().made, 1);
  EXPECT_EQ(Events().after_create, 1);
  // Bound by reference, so the later checks see the counters move: 3 with first, second and the
  // cache, 2 after first goes, 1 after ReleaseInstance empties the cache, 0 after second goes.
  const rInterface& record = *api().FindRecord(kWidgetIID);
  EXPECT_EQ(record.InstanceCount, 3u);  // first, second and the cache
  first.Reset();
  EXPECT_EQ(record.InstanceCount, 2u);
  EXPECT_EQ(api().LogLinesCopy()[0], GetLine("Get interface.", "INT_WIDGET", kWidgetIID));
  // Dropping the cache leaves the object to its last holder.
  EXPECT_EQ(api().ReleaseInstance(kWidgetIID), 0);
  EXPECT_EQ(record.InstanceCount, 1u);
  second.Reset();
  EXPECT_EQ(Events().destroyed, 1);
  EXPECT_EQ(record.InstanceCount, 0u);
  // InstanceCount is back at 0 while this is still at least 3, so RefCount does not fall with the
  // references and cannot tell whether an object is alive.
  EXPECT_GE(record.RefCount, 3u);
}

TEST_F(VqApiTest, NonSingletonMakesANewObjectForEachCall) {
  ASSERT_TRUE(api().RegisterFactory(&CreateWidget, kWidgetIID, 0, 0));
  ComPtr<IUnknown> first = Get(kWidgetIID);
  ComPtr<IUnknown> second = Get(kWidgetIID);
  EXPECT_NE(first.get(), second.get());
  // Two objects with one reference each give 2; a cache reference would make it 3. For the same
  // reason both widgets are destroyed as soon as their holders reset.
  EXPECT_EQ(api().FindRecord(kWidgetIID)->InstanceCount, 2u);
  first.Reset();
  second.Reset();
  EXPECT_EQ(Events().destroyed, 2);
  EXPECT_EQ(api().FindRecord(kWidgetIID)->InstanceCount, 0u);
}

TEST_F(VqApiTest, InterfaceWithoutFactoryFailsAndCountsEachFailure) {
  Start(/*show_warnings=*/true);
  Register(api(), kWidgetIID, "INT_WIDGET", kPackageID, 0);
  EXPECT_FALSE(Get(kWidgetIID));
  EXPECT_FALSE(Get(kWidgetIID));
  // Both look-ups count and both show a box, so a repeated failure for the same IID is not
  // silenced after the first warning.
  EXPECT_EQ(api().FindRecord(kWidgetIID)->FailureCount, 2u);
  EXPECT_EQ(api().LogLinesCopy()[0], GetLine("Get interface failed.", "INT_WIDGET", kWidgetIID));
  ASSERT_EQ(boxes_.shown.size(), 2u);
  EXPECT_EQ(boxes_.shown[0].text,
            "Nie udało się pobrać interfejsu o ID: {11111111-2222-3333-4444-555555555555}\r\n"
            "(INT_WIDGET)");
  EXPECT_EQ(boxes_.shown[0].caption, "Ostrzeżenie w VqAPI");
  EXPECT_EQ(boxes_.shown[0].style, platform::kMessageBoxIconWarning);
}

TEST_F(VqApiTest, FactoryBeforeRegistrationMakesAnUnknownRecord) {
  ASSERT_TRUE(api().RegisterFactory(&CreateWidget, kWidgetIID, 0, 0));
  rInterface& record = *api().FindRecord(kWidgetIID);
  EXPECT_EQ(record.Name, "[nieznany]");
  EXPECT_TRUE(SameGUID(record.PackageID, NoGUID));
  // Registration fills the existing record in place: the reference taken above shows the new name
  // and package, and the factory registered earlier survives.
  Register(api(), kWidgetIID, "INT_WIDGET", kPackageID, 3);
  EXPECT_EQ(record.Name, "INT_WIDGET");
  EXPECT_TRUE(SameGUID(record.PackageID, kPackageID));
  EXPECT_TRUE(record.HasFactory);
  // An empty name keeps the name but still replaces package and category.
  Register(api(), kWidgetIID, "", NoGUID, 1);
  EXPECT_EQ(record.Name, "INT_WIDGET");
  EXPECT_TRUE(SameGUID(record.PackageID, NoGUID));
  EXPECT_EQ(record.Category, 1);
  Bstr name;
  ASSERT_EQ(api().GetInterfaceName(kWidgetIID, name.Put()), S_OK);
  EXPECT_EQ(name.ToUtf8(), "INT_WIDGET");
  // An IID without a record yields S_OK and an empty name, so a caller has to test the text and
  // not the result code.
  ASSERT_EQ(api().GetInterfaceName(kOtherIID, name.Put()), S_OK);
  EXPECT_EQ(name.ToUtf8(), "");
}

TEST_F(VqApiTest, CategoriesListEachRegistration) {
  ASSERT_TRUE(api().RegisterFactory(&CreateWidget, kWidgetIID, 0, 0));
  Register(api(), kWidgetIID, "INT_WIDGET", kPackageID, 2);
  Register(api(), kWidgetIID, "INT_WIDGET", kPackageID, 2);
  Register(api(), kOtherIID, "INT_OTHER", kPackageID, 0x82);
  // The rows were given categories 2, 2 and 0x82. Setting the 0x80 bit does not open a separate
  // category, so both 2 and 0x82 count 3 rows, and registering the same IID twice counts twice.
  // The record still keeps the full 0x82.
  EXPECT_EQ(api().GetCategoryCount(2), 3);
  EXPECT_EQ(api().GetCategoryCount(0x82), 3);
  EXPECT_EQ(api().GetCategoryCount(0), 0);
  EXPECT_EQ(api().GetCategoryCount(1), 0);
  EXPECT_EQ(api().FindRecord(kOtherIID)->Category, 0x82);
  // Remembered to show that an index outside 0 to 2 ends before any look-up: the call returns S_OK
  // with a null object and adds no log line.
  const size_t lines = api().LogLinesCopy().size();
  for (int32_t index : {3, -1}) {
    ComPtr<IUnknown> obj;
    EXPECT_EQ(api().GetCategoryInterface(2, index, obj.Put()), S_OK);
    EXPECT_FALSE(obj);
  }
  EXPECT_EQ(api().LogLinesCopy().size(), lines);
  ComPtr<IUnknown> obj;
  // Index 1 is the widget's repeated row. The other IID has no factory, so receiving an object
  // proves that the widget was the one looked up.
  EXPECT_EQ(api().GetCategoryInterface(0x82, 1, obj.Put()), S_OK);
  EXPECT_TRUE(obj);
}

TEST_F(VqApiTest, SecondFactoryIsRefusedWithABox) {
  Register(api(), kWidgetIID, "INT_WIDGET", kPackageID, 0);
  ASSERT_TRUE(api().RegisterFactory(&CreateWidget, kWidgetIID, 0, 0));
  EXPECT_FALSE(api().RegisterFactory(&CreateWidget, kWidgetIID, 1, 0));
  // The refused call asked for a singleton; the flag staying false shows that the first
  // registration is kept whole, not partly overwritten.
  EXPECT_FALSE(api().FindRecord(kWidgetIID)->Singleton);
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].text,
            "Interfejs o ID {11111111-2222-3333-4444-555555555555} jest już zarejestrowany.\r\n"
            "(INT_WIDGET)");
  EXPECT_EQ(boxes_.shown[0].caption, "Wystąpił błąd w VqAPI");
  EXPECT_EQ(boxes_.shown[0].style, platform::kMessageBoxIconError);
  EXPECT_FALSE(api().RegisterFactory(nullptr, kOtherIID, 0, 0));
  EXPECT_EQ(api().FindRecord(kOtherIID), nullptr);

  // Starting again gives an empty registry, so the same IID accepts a factory once more. On a
  // development host the duplicate is still refused, but without a box.
  Start(/*show_warnings=*/false, /*is_dev_host=*/true);
  boxes_.shown.clear();
  ASSERT_TRUE(api().RegisterFactory(&CreateWidget, kWidgetIID, 0, 0));
  EXPECT_FALSE(api().RegisterFactory(&CreateWidget, kWidgetIID, 0, 0));
  EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(VqApiTest, FactoryErrorReachesTheCallerAfterTheFailureIsRecorded) {
  Register(api(), kWidgetIID, "INT_WIDGET", kPackageID, 0);
  ASSERT_TRUE(api().RegisterFactory(&CreateWidget, kWidgetIID, 0, 0));
  Events().factory_fails = true;
  ComPtr<IUnknown> obj;
  // Calls GetInterface directly to see the negative HRESULT itself. The error text travels
  // separately, and Attach takes ownership of the string that VqTakeErrorText hands over.
  EXPECT_LT(api().GetInterface(kWidgetIID, obj.Put()), 0);
  Bstr text = Bstr::Attach(VqTakeErrorText());
  EXPECT_EQ(text.ToUtf8(), "Fabryka zawiodła.");
  EXPECT_FALSE(obj);
  EXPECT_EQ(api().FindRecord(kWidgetIID)->FailureCount, 1u);
  // Preset to a different IID so that reading NoGUID proves the call wrote it, and that a throwing
  // factory does not leave its IID marked as being created.
  GUID creating = kOtherIID;
  api().GetCreatingIID(&creating);
  EXPECT_TRUE(SameGUID(creating, NoGUID));
}

// The last argument of RegisterFactory asks for the release. With obj, copy and the cache there
// are 3 references; dropping copy leaves 2 and the object lives, dropping obj leaves the cache
// alone and the object is destroyed.
TEST_F(VqApiTest, UnusedSingletonIsDroppedWhenOnlyTheCacheHoldsIt) {
  ASSERT_TRUE(api().RegisterFactory(&CreateWidget, kWidgetIID, 1, 1));
  api().SetAutoLoadPackages(1);
  ComPtr<IUnknown> obj = Get(kWidgetIID);
  ComPtr<IUnknown> copy = obj;
  copy.Reset();
  EXPECT_EQ(Events().destroyed, 0);
  obj.Reset();
  EXPECT_EQ(Events().destroyed, 1);
  EXPECT_FALSE(api().FindRecord(kWidgetIID)->Instance);
  EXPECT_EQ(api().FindRecord(kWidgetIID)->InstanceCount, 0u);
}

TEST_F(VqApiTest, UnregisteringAFactoryDropsTheCachedObject) {
  ASSERT_TRUE(api().RegisterFactory(&CreateWidget, kWidgetIID, 1, 0));
  // The returned reference is dropped at once, so only the cache keeps the widget alive until its
  // factory is unregistered.
  Get(kWidgetIID);
  EXPECT_EQ(Events().destroyed, 0);
  // The second IID has no factory: the batch call passes over it, while UnregisterFactory reports
  // the same case by returning false.
  const GUID iids[] = {kWidgetIID, kOtherIID};
  api().UnregisterFactories(iids, 2);
  EXPECT_EQ(Events().destroyed, 1);
  EXPECT_FALSE(api().FindRecord(kWidgetIID)->HasFactory);
  EXPECT_FALSE(api().UnregisterFactory(kOtherIID));
  EXPECT_FALSE(Get(kWidgetIID));
}

TEST_F(VqApiTest, SortedTreesComeFromTheApiObject) {
  // Nothing is registered here, so the factories must already be in a new API object. They are not
  // singletons, and the records bear the placeholder name because no RegisterInterface call has
  // named them.
  for (const GUID& key : {INT_VQ_SORTEDTREE, INT_VQ_SORTEDTREE_SMALL}) {
    ComPtr<IUnknown> first = Get(key);
    ComPtr<IUnknown> second = Get(key);
    ASSERT_TRUE(first.As<IVqSortedTree>(IID_IVqSortedTree));
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(api().FindRecord(key)->InstanceCount, 2u);
    EXPECT_EQ(api().FindRecord(key)->Name, "[nieznany]");
  }
  EXPECT_TRUE(Get(INT_VQ_SORTEDTREE_INTERFACES)
                  .As<IVqSortedTreeOfInterfaces>(IID_IVqSortedTreeOfInterfaces));
}

struct EnumeratedInterface {
  GUID package_id;
  GUID package_id2;
  GUID iid;
  std::string name;
};

// The parameter list must match TVqEnumInterfacesEvent::Code. The API object passes self back
// untouched, which carries the vector here, and the name is copied to a std::string so that it
// outlives the callback.
void VQ_STDCALL CollectInterface(void* self, GUID package_id, GUID package_id2, GUID iid, BSTR name,
                                 VqBool, VqBool, uint32_t, uint32_t, uint32_t) {
  static_cast<std::vector<EnumeratedInterface>*>(self)->push_back(
      {package_id, package_id2, iid, Bstr::BstrToUtf8(name)});
}

TEST_F(VqApiTest, EnumeratesInterfacesInRegistryOrder) {
  // Registered in the reverse of the expected order, so a list in registration order would fail.
  // The five entries are these two and the three sorted-tree keys.
  Register(api(), kOtherIID, "INT_OTHER", kPackageID, 0);    // D3 0x3334
  Register(api(), kWidgetIID, "INT_WIDGET", kPackageID, 0);  // D3 0x3333
  std::vector<EnumeratedInterface> seen;
  ASSERT_EQ(api().EnumInterfaces(TVqEnumInterfacesEvent{&CollectInterface, &seen}), S_OK);
  std::vector<std::string> names;
  for (const auto& entry : seen) names.push_back(entry.name);
  // By D3 first: the widget's 0x3333 before the other's 0x3334; the tree keys' D3 are higher.
  ASSERT_EQ(names.size(), 5u);
  EXPECT_EQ(names[0], "INT_WIDGET");
  EXPECT_EQ(names[1], "INT_OTHER");
  EXPECT_TRUE(SameGUID(seen[0].package_id2, kPackageID));
  EXPECT_EQ(api().EnumInterfaces(TVqEnumInterfacesEvent{nullptr, nullptr}), S_OK);
}

TEST_F(VqApiTest, Basics) {
  EXPECT_EQ(api().GetVersion(), 2);
  EXPECT_EQ(api().GetAutoLoadPackages(), 0);
  EXPECT_EQ(api().SameGUID(kWidgetIID, kWidgetIID), 1);
  EXPECT_EQ(api().SameGUID(kWidgetIID, kOtherIID), 0);
  // Starts as a real IID to show that LoadPackage overwrites it. S_OK alone does not mean a
  // package was loaded; the caller must also compare the returned GUID with NoGUID.
  GUID loaded = kWidgetIID;
  const Bstr file("modul.zpk");
  // Without a module loader no library loads.
  EXPECT_EQ(api().LoadPackage(kPackageID, file.get(), &loaded), S_OK);
  EXPECT_TRUE(SameGUID(loaded, NoGUID));
}

// Reads through the interface alone, so it works on any list a caller still holds, even after the
// API object has ended.
std::vector<std::string> ReadList(IVqStringList& list) {
  std::vector<std::string> lines;
  for (int32_t i = 0; i < list.GetCount(); ++i) {
    Bstr line;
    CheckResult(list.GetString(i, line.Put()));
    lines.push_back(line.ToUtf8());
  }
  return lines;
}

TEST_F(VqApiTest, GetLogHandsOutTheLogListItself) {
  const Bstr first("pierwsza"), second("druga: zażółć");
  api().Log(first.get(), 0);
  ComPtr<IVqStringList> lines;
  ASSERT_EQ(api().GetLog(lines.Put()), S_OK);
  ASSERT_TRUE(lines);
  EXPECT_EQ(ReadList(*lines), (std::vector<std::string>{std::string("pierwsza") + kStamp}));
  // The same list, filled on: a later line shows through the reference already handed out.
  api().Log(second.get(), 0);
  EXPECT_EQ(ReadList(*lines), api().LogLinesCopy());
  EXPECT_EQ(ReadList(*lines)[0], std::string("druga: zażółć") + kStamp);
  ComPtr<IVqStringList> again;
  ASSERT_EQ(api().GetLog(again.Put()), S_OK);
  EXPECT_EQ(again.get(), lines.get());
  EXPECT_TRUE(lines.As<IVqStringList>(IID_IVqStringList));
  EXPECT_FALSE(lines.As<IVqSortedTree>(IID_IVqSortedTree));

  // An index outside the list is an error with the list's text, and no text is handed out.
  for (int32_t index : {-1, 2}) {
    // A real, zero-length BSTR, so the guard is not null beforehand. With two lines in the list,
    // -1 and 2 are the nearest indexes outside it.
    BSTR text = SysAllocStringLen(nullptr, 0);
    Bstr guard = Bstr::Attach(text);
    EXPECT_EQ(lines->GetString(index, guard.Put()), E_FAIL);
    EXPECT_EQ(guard.get(), nullptr);
    EXPECT_EQ(Bstr::Attach(VqTakeErrorText()).ToUtf8(),
              "List index out of bounds (" + std::to_string(index) + ")");
  }
  EXPECT_EQ(api().GetLog(nullptr), E_POINTER);
}

TEST_F(VqApiTest, AListHeldPastFreeLogAndTheApiObjectStaysReadable) {
  const Bstr text("wpis");
  api().Log(text.get(), 0);
  ComPtr<IVqStringList> lines;
  CheckResult(api().GetLog(lines.Put()));
  api().FreeLog();
  ComPtr<IVqStringList> none;
  ASSERT_EQ(api().GetLog(none.Put()), S_OK);
  EXPECT_FALSE(none);
  // The caller's reference keeps the list: nothing freed twice, nothing written into it.
  api().Log(text.get(), 0);
  EXPECT_EQ(ReadList(*lines), (std::vector<std::string>{std::string("wpis") + kStamp}));
  // Ends the API object while lines still holds its reference; the list must not depend on its
  // maker to answer GetCount.
  scope_.reset();
  EXPECT_EQ(lines->GetCount(), 1);
}

TEST_F(VqApiTest, FactoryObjectsLockTheirPackage) {
  const Bstr file("modul.zpk");
  CheckResult(api().RegisterPackage(kPackageID, file.get()));
  Register(api(), kWidgetIID, "INT_WIDGET", kPackageID, 0);
  ASSERT_TRUE(api().RegisterFactory(&CreateWidget, kWidgetIID, 0, 0));
  EXPECT_EQ(api().IsPackageLoaded(kPackageID), 1);  // it has a factory
  ComPtr<IUnknown> obj = Get(kWidgetIID);
  ComPtr<IUnknown> copy = obj;
  // The lock follows references, not objects: one widget held by obj and copy locks the package
  // twice, and it is free again only when both are reset.
  EXPECT_EQ(api().FindPackageEntry(kPackageID)->LockCount, 2);
  obj.Reset();
  copy.Reset();
  EXPECT_EQ(api().FindPackageEntry(kPackageID)->LockCount, 0);
}

TEST_F(VqApiTest, VerboseLinesAndTheLogLimits) {
  const Bstr verbose("szczegół");
  api().Log(verbose.get(), 1);
  EXPECT_TRUE(api().LogLinesCopy().empty());
  api().SetVerboseLog(1);
  api().Log(verbose.get(), 1);
  EXPECT_EQ(api().LogLinesCopy()[0], std::string("szczegół") + kStamp);
  const Bstr long_text(std::string(500, 'x'));
  for (int i = 0; i < 300; ++i) api().Log(long_text.get(), 0);
  // 301 lines were logged, the verbose one and 300 long ones, so the oldest has been pushed out.
  // Index 299 is now the first long line, cut from 500 to 240 characters before the time stamp is
  // added.
  ASSERT_EQ(api().LogLinesCopy().size(), 300u);
  EXPECT_EQ(api().LogLinesCopy()[299], std::string(240, 'x') + kStamp);
  api().FreeLog();
  // Verbose logging is still on, so it is FreeLog that silences this line: logging afterwards does
  // not start a new list.
  api().Log(verbose.get(), 0);
  EXPECT_TRUE(api().LogLinesCopy().empty());
}

}  // namespace
}  // namespace framework
