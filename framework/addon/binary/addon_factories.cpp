/*
 * Ties the IID of each unit to its name and its factory in one table, which a single call files
 * with the API object.
 */
#include "framework/addon/binary/addon_factories.h"

#include "framework/addon/binary/addon_intf.h"
#include "framework/addon/binary/addon_objects.h"
#include "framework/api/program_interfaces.h"

namespace framework::addon::binary {
namespace {

// The name in a row is what GetInterfaceName gives back for its IID, and the factory runs when the
// unit is asked for.
const ProgramInterface kAddonInterfaces[] = {
    {IID_IVqAppSettings, "IVqAppSettings", &CreateAppSettings},
    {IID_IVqVolumeInfo, "IVqVolumeInfo", &CreateVolumeInfo},
    {IID_IVqAddonConstants, "IVqAddonConstants", &CreateAddonConstants},
    {IID_IVqConstraintMessages, "IVqConstraintMessages", &CreateConstraintMessages},
    {IID_IVqUstawienia, "IVqUstawienia", &CreateUstawienia},
};

}  // namespace

void RegisterAddonInterfaces(IVqAPI& api) { RegisterProgramInterfaces(api, kAddonInterfaces); }

}  // namespace framework::addon::binary
