// The module library VqUtils.zpk: the utility objects behind two catalogue keys of its package.

#include <string_view>

#include "framework/api/aggreg_object.h"
#include "framework/api/framework_context.h"
#include "framework/api/vq_api_intf.h"
#include "framework/catalogue/catalogue.h"
#include "framework/modules/module_connection.h"

namespace framework {
namespace {

// The package's GUID and the IIDs of its keys, as the catalogue registers them.
const catalogue::InterfaceRegistration& Row(std::string_view key) {
  for (const auto& row : catalogue::InterfaceRegistrations()) {
    if (row.name == key) return row;
  }
  return catalogue::InterfaceRegistrations().front();
}

const GUID& ProgressIID() { return Row("INT_VQ_PROGRESS").iid; }
const GUID& LogIID() { return Row("INT_VQ_LOG").iid; }

class TVqUtilsObject : public TVqAggregObject {
 public:
  explicit TVqUtilsObject(const char* class_name)
      : TVqAggregObject(nullptr), class_name_(class_name) {}

 protected:
  void GetPackageID(GUID& package_id) override { package_id = Row("INT_VQ_PROGRESS").package_id; }
  const char* ClassName() const override { return class_name_; }

 private:
  const char* class_name_;
};

HRESULT VQ_STDCALL Make(IUnknown** obj, const char* class_name) {
  *obj = nullptr;
  return SafeCall([&] {
    ComPtr<TVqUtilsObject> made = MakeVqObject<TVqUtilsObject>(class_name);
    *obj = made->Identity();
    (*obj)->AddRef();
  });
}

HRESULT VQ_STDCALL CreateProgress(IUnknown** obj) { return Make(obj, "TVqProgress"); }
HRESULT VQ_STDCALL CreateLog(IUnknown** obj) { return Make(obj, "TVqLog"); }

}  // namespace
}  // namespace framework

extern "C" __declspec(dllexport) void Initialize() {
  using namespace framework;
  if (!ConnectToHost()) return;
  VqAPI()->RegisterFactory(&CreateProgress, ProgressIID(), 0, 0);
  VqAPI()->RegisterFactory(&CreateLog, LogIID(), 1, 1);
}

extern "C" __declspec(dllexport) void Finalize() {
  using namespace framework;
  // At the program's end the API object may already be gone.
  if (VqAPI() != nullptr) {
    const GUID iids[] = {ProgressIID(), LogIID()};
    VqAPI()->UnregisterFactories(iids, 2);
  }
  DisconnectFromHost();
}
