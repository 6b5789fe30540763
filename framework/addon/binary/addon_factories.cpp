#include "framework/addon/binary/addon_factories.h"

#include "framework/addon/binary/addon_intf.h"
#include "framework/addon/binary/addon_objects.h"
#include "framework/api/com_support.h"

namespace framework::addon::binary {
namespace {

struct AddonInterface {
  const GUID& iid;
  const char* name;
  TVqInterfaceFactory factory;
};

const AddonInterface kAddonInterfaces[] = {
    {IID_IVqAppSettings, "IVqAppSettings", &CreateAppSettings},
    {IID_IVqVolumeInfo, "IVqVolumeInfo", &CreateVolumeInfo},
    {IID_IVqAddonConstants, "IVqAddonConstants", &CreateAddonConstants},
    {IID_IVqConstraintMessages, "IVqConstraintMessages", &CreateConstraintMessages},
    {IID_IVqUstawienia, "IVqUstawienia", &CreateUstawienia},
};

}  // namespace

void RegisterAddonInterfaces(IVqAPI& api) {
  for (const AddonInterface& entry : kAddonInterfaces) {
    CheckResult(api.RegisterInterface(entry.iid, NoGUID, Bstr(entry.name).get(), 0, 0));
    api.RegisterFactory(entry.factory, entry.iid, 0, 0);
  }
}

}  // namespace framework::addon::binary
