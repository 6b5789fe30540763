#pragma once

// A fresh API object in VqAPI for each test, with fake message boxes and clock, and a small
// framework object whose factory the tests register.

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "framework/api/aggreg_object.h"
#include "framework/api/framework_context.h"
#include "framework/api/vq_api.h"
#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_locale.h"
#include "platform/fake/fake_message_boxes.h"
#include "platform/fake/fake_module_loader.h"
#include "platform/fake/fake_ui.h"

namespace framework::testing {

inline constexpr GUID kWidgetIID = {
    0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}};
inline constexpr GUID kOtherIID = {
    0x11111111, 0x2222, 0x3334, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}};
inline constexpr GUID kPackageID = {
    0xAAAAAAAA, 0xBBBB, 0xCCCC, {0xDD, 0xDD, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}};

// What the tests' objects report; reset by each fixture.
struct WidgetEvents {
  int made = 0;
  int destroyed = 0;
  int after_create = 0;
  bool factory_fails = false;
  std::function<void()> destroying;  // called as a library's plain object goes
};

inline WidgetEvents& Events() {
  static WidgetEvents events;
  return events;
}

// A framework object of the test package.
class Widget : public TVqAggregObject {
 public:
  explicit Widget(IUnknown* controller = nullptr, bool in_package = false)
      : TVqAggregObject(controller), in_package_(in_package) {
    ++Events().made;
  }
  ~Widget() override { ++Events().destroyed; }

 protected:
  void GetPackageID(GUID& package_id) override { package_id = in_package_ ? kPackageID : NoGUID; }
  void DoAfterCreate() override { ++Events().after_create; }
  const char* ClassName() const override { return "TWidget"; }

 private:
  bool in_package_;
};

inline HRESULT VQ_STDCALL CreateWidget(IUnknown** obj) {
  *obj = nullptr;
  return SafeCall([&] {
    if (Events().factory_fails) throw VqError("Fabryka zawiodła.");
    ComPtr<Widget> widget = MakeVqObject<Widget>();
    *obj = widget->Identity();
    (*obj)->AddRef();
  });
}

class ApiTest : public ::testing::Test {
 protected:
  ApiTest() { Events() = WidgetEvents{}; }

  void Start(bool show_warnings = false, bool is_dev_host = false) {
    scope_.reset();
    scope_.emplace(VqApiSettings{&boxes_, &clock_, is_dev_host, show_warnings, &module_loader_,
                                 &ui_, register_catalogue_, &locale_});
  }
  void SetUp() override { Start(); }
  void TearDown() override { scope_.reset(); }

  TVqAPI& api() { return scope_->api(); }
  ComPtr<IUnknown> Get(const GUID& iid) {
    ComPtr<IUnknown> obj;
    CheckResult(api().GetInterface(iid, obj.Put()));
    return obj;
  }

  platform::FakeMessageBoxes boxes_;
  platform::FakeClock clock_;
  platform::FakeLocale locale_;
  platform::FakeModuleLoader module_loader_;
  platform::FakeUi ui_;
  // What RegisterAll registers; a fixture of a module above the catalogue sets it.
  void (*register_catalogue_)(IVqAPI& api) = nullptr;
  std::optional<ScopedVqAPI> scope_;
};

}  // namespace framework::testing
