/*
 * Checks an aggregated object's handlers, identity, reference counts, package locks and release
 * log through Widget, a test object. Each test makes a widget, directly or through a registered
 * factory, hangs Listener handlers on it where it needs them, and reads what they recorded or what
 * the API object counted. Names go through the helpers Call and RegisterOn, which make the BSTR
 * the interface wants. Handlers receive the name in upper case, whatever case it was registered or
 * called with.
 */
#include "framework/api/aggreg_object.h"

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
using testing::kPackageID;
using testing::kWidgetIID;
using testing::Widget;

using AggregObjectTest = ApiTest;

// A handler that records its calls and answers as told.
struct Listener {
  std::vector<std::string>* calls;
  std::string label;
  bool answer = true;
  static void VQ_STDCALL Handle(void* self, BSTR name, VqBool* result, IVqAggregObject*) {
    auto* listener = static_cast<Listener*>(self);
    listener->calls->push_back(listener->label + ":" + Bstr::BstrToUtf8(name));
    // Written only to refuse: a yes leaves the result as it came, so CallHandlers has to start it
    // as non-zero.
    if (!listener->answer) *result = 0;
  }
  // The event holds a bare pointer to this listener, so the listener must stay at its address
  // while it is registered. Two calls give equal events, which lets UnregisterHandler find the one
  // registered earlier.
  TVqHandlerEvent Event() { return TVqHandlerEvent{&Listener::Handle, this}; }
};

bool Call(IVqAggregObject& object, const std::string& name) {
  const Bstr text(name);
  return object.CallHandlers(text.get()) != 0;
}

// The BSTR is freed on return, so the object has to keep its own copy of the name.
void RegisterOn(IVqAggregObject& object, const std::string& name, TVqHandlerEvent event) {
  const Bstr text(name);
  object.RegisterHandler(text.get(), event);
}

TEST_F(AggregObjectTest, HandlersRunInOrderUntilOneSaysNo) {
  ComPtr<Widget> widget = MakeVqObject<Widget>();
  std::vector<std::string> calls;
  Listener first{&calls, "first", false};
  Listener second{&calls, "second"};
  EXPECT_TRUE(Call(*widget, "Close"));  // no handler at all
  RegisterOn(*widget, "Close", first.Event());
  RegisterOn(*widget, "close", second.Event());
  EXPECT_TRUE(Call(*widget, "Open"));
  EXPECT_FALSE(Call(*widget, "CLOSE"));
  EXPECT_EQ(calls, std::vector<std::string>{"first:CLOSE"});
  first.answer = true;
  EXPECT_TRUE(Call(*widget, "close"));
  // The list was not cleared: its leading entry is from the refused call, the other two from this
  // one.
  EXPECT_EQ(calls, (std::vector<std::string>{"first:CLOSE", "first:CLOSE", "second:CLOSE"}));
  const Bstr name("CLOSE");
  widget->UnregisterHandler(name.get(), first.Event());
  calls.clear();
  EXPECT_TRUE(Call(*widget, "Close"));
  EXPECT_EQ(calls, std::vector<std::string>{"second:CLOSE"});
}

TEST_F(AggregObjectTest, SameMethodOfTwoObjectsIsTwoHandlers) {
  ComPtr<Widget> widget = MakeVqObject<Widget>();
  std::vector<std::string> calls;
  // Both listeners share the static Handle, so only the object pointer in the event tells a from
  // b.
  Listener a{&calls, "a"};
  Listener b{&calls, "b"};
  RegisterOn(*widget, "Zapisz", a.Event());
  RegisterOn(*widget, "Zapisz", a.Event());  // the same handler again: kept once
  RegisterOn(*widget, "Zapisz", b.Event());
  Call(*widget, "zapisz");
  EXPECT_EQ(calls, (std::vector<std::string>{"a:ZAPISZ", "b:ZAPISZ"}));
  // Unregistering one object's handler leaves the other's.
  const Bstr name("Zapisz");
  widget->UnregisterHandler(name.get(), b.Event());
  calls.clear();
  Call(*widget, "Zapisz");
  EXPECT_EQ(calls, std::vector<std::string>{"a:ZAPISZ"});
}

TEST_F(AggregObjectTest, InvalidHandlerIsRefusedWithAMessage) {
  ComPtr<Widget> widget = MakeVqObject<Widget>();
  std::vector<std::string> calls;
  Listener a{&calls, "a"};
  // An empty name and a null function are each refused with one message box, and neither leaves a
  // handler behind.
  RegisterOn(*widget, "", a.Event());
  RegisterOn(*widget, "Close", TVqHandlerEvent{nullptr, &a});
  ASSERT_EQ(boxes_.shown.size(), 2u);
  EXPECT_EQ(boxes_.shown[0].text, "Niepoprawne parametry procedury \"RegisterHandler\"");
  EXPECT_TRUE(Call(*widget, "Close"));
  EXPECT_TRUE(calls.empty());
}

TEST_F(AggregObjectTest, AggregatedObjectIsItsControllersPart) {
  ComPtr<Widget> controller = MakeVqObject<Widget>();
  ComPtr<Widget> standalone = MakeVqObject<Widget>();
  Widget* inner = nullptr;
  {
    // Held by unique_ptr, not ComPtr: its AddRef and Release go to the controller's count, so
    // releasing would never destroy it. The block ends its life before the controller's.
    auto owned = std::make_unique<Widget>(controller->Identity());
    inner = owned.get();
    std::vector<std::string> calls;
    Listener a{&calls, "a"};
    RegisterOn(*inner, "Close", a.Event());
    // Registered on the inner object but called on the controller: the two answer from one set of
    // handlers.
    EXPECT_TRUE(Call(*controller, "Close"));
    EXPECT_EQ(calls, std::vector<std::string>{"a:CLOSE"});
    // References and interfaces are the controller's.
    const int32_t before = controller->GetRefCount();
    inner->AddRef();
    EXPECT_EQ(controller->GetRefCount(), before + 1);
    EXPECT_EQ(inner->GetRefCount(), before + 1);
    inner->Release();
    ComPtr<IUnknown> identity;
    ASSERT_EQ(inner->QueryInterface(NoGUID, reinterpret_cast<void**>(identity.Put())), S_OK);
    EXPECT_EQ(identity.get(), controller->Identity());
    EXPECT_EQ(inner->GetController(), controller->Identity());
    EXPECT_EQ(standalone->GetController(), standalone->Identity());
  }
}

TEST_F(AggregObjectTest, FactoryObjectCarriesItsIIDAndAggregatedPartsAskTheController) {
  ASSERT_TRUE(api().RegisterFactory(&CreateWidget, kWidgetIID, 0, 0));
  ComPtr<IUnknown> made = Get(kWidgetIID);
  auto info = made.As<IVqObjectInfo>(IID_IVqObjectInfo);
  GUID iid = NoGUID;
  info->GetIID(&iid);
  EXPECT_TRUE(SameGUID(iid, kWidgetIID));
  // An inner object without an IID of its own answers with its controller's, and references
  // taken through it count for the controller's IID.
  auto controller = static_cast<Widget*>(static_cast<IVqAggregObject*>(made.get()));
  auto inner = std::make_unique<Widget>(controller->Identity());
  inner->GetIID(&iid);
  EXPECT_TRUE(SameGUID(iid, kWidgetIID));
  const uint32_t held = api().FindRecord(kWidgetIID)->InstanceCount;
  inner->AddRef();
  EXPECT_EQ(api().FindRecord(kWidgetIID)->InstanceCount, held + 1);
  inner->Release();
  EXPECT_EQ(api().FindRecord(kWidgetIID)->InstanceCount, held);
  BSTR class_name = nullptr;
  ASSERT_EQ(info->ClassType(&class_name), S_OK);
  EXPECT_EQ(Bstr::Attach(class_name).ToUtf8(), "TWidget");
}

TEST_F(AggregObjectTest, ObjectMadeElsewhereLocksItsPackagePerReference) {
  const Bstr file("modul.zpk");
  CheckResult(api().RegisterPackage(kPackageID, file.get()));
  ComPtr<Widget> widget = MakeVqObject<Widget>(nullptr, true);
  EXPECT_EQ(api().FindPackageEntry(kPackageID)->LockCount, 1);
  ComPtr<Widget> copy = widget;
  EXPECT_EQ(api().FindPackageEntry(kPackageID)->LockCount, 2);
  // Each reference is one lock: 1 for widget, 2 with copy, 0 after both are reset, when the object
  // is destroyed too.
  copy.Reset();
  widget.Reset();
  EXPECT_EQ(api().FindPackageEntry(kPackageID)->LockCount, 0);
  EXPECT_EQ(Events().destroyed, 1);
}

TEST_F(AggregObjectTest, LastReleaseIsLoggedBeforeTheObjectGoes) {
  ASSERT_TRUE(api().RegisterFactory(&CreateWidget, kWidgetIID, 0, 0));
  api().SetVerboseLog(1);
  ComPtr<IUnknown> made = Get(kWidgetIID);
  // The pointer holds the only reference, so this is the last release.
  made.Reset();
  EXPECT_EQ(Events().destroyed, 1);
  EXPECT_EQ(api().LogLinesCopy()[0],
            ApiLogLine("Attempt to release aggregobject.", 25, "ClassName:", 10, "TWidget",
                       GuidToText(kWidgetIID)) +
                " 12/12/2026 14:30:05");
}

}  // namespace
}  // namespace framework
