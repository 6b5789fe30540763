#include "framework/catalogue/register_all.h"

#include "framework/catalogue/catalogue.h"

namespace framework::catalogue {

namespace {
// Every catalogue row is registered with this value of the reserved argument.
constexpr int kReserved = 1;
}  // namespace

void RegisterAll(CatalogueRegistry& registry) {
  const auto packages = PackageRegistrations();
  const auto interfaces = InterfaceRegistrations();
  auto package = packages.begin();
  auto row = interfaces.begin();
  for (const CatalogueStep& step : Steps()) {
    for (; package != packages.end() && package->step == step.number; ++package) {
      registry.RegisterPackage(package->package_id, package->file_name);
    }
    for (; row != interfaces.end() && row->step == step.number; ++row) {
      registry.RegisterInterface(row->iid, row->package_id, row->name, row->category, kReserved);
    }
  }
}

}  // namespace framework::catalogue
