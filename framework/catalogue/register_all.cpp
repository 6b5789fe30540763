/*
 * Plays the catalogue's tables into a registry in step order. RegisterAll knows only the abstract
 * CatalogueRegistry; RegisterCatalogue supplies ApiRegistry, which turns each call into an IVqAPI
 * operation and passes the outcome to CheckResult.
 */
#include "framework/catalogue/register_all.h"

#include <string>

#include "framework/api/com_support.h"
#include "framework/catalogue/catalogue.h"

namespace framework::catalogue {

namespace {
// Every catalogue row is registered with this value of the reserved argument.
constexpr int kReserved = 1;

// The catalogue's registrations as calls of the API object's operations.
class ApiRegistry : public CatalogueRegistry {
 public:
  explicit ApiRegistry(IVqAPI& api) : api_(api) {}
  void RegisterPackage(const GUID& package_id, std::string_view file_name) override {
    CheckResult(api_.RegisterPackage(package_id, Bstr(std::string(file_name)).get()));
  }
  void RegisterInterface(const GUID& iid, const GUID& package_id, std::string_view name,
                         int category, int reserved) override {
    // The temporary Bstr lives until the call returns, so the text pointer is valid only that
    // long.
    CheckResult(api_.RegisterInterface(iid, package_id, Bstr(std::string(name)).get(),
                                       static_cast<uint8_t>(category),
                                       static_cast<uint8_t>(reserved)));
  }

 private:
  IVqAPI& api_;
};

}  // namespace

void RegisterAll(CatalogueRegistry& registry) {
  const auto packages = PackageRegistrations();
  const auto interfaces = InterfaceRegistrations();
  auto package = packages.begin();
  auto row = interfaces.begin();
  // Both cursors only move forward, so the tables must be sorted by step. A row whose step number
  // is not in Steps would stop its cursor, and the rows behind it would never be registered.
  for (const CatalogueStep& step : Steps()) {
    for (; package != packages.end() && package->step == step.number; ++package) {
      registry.RegisterPackage(package->package_id, package->file_name);
    }
    for (; row != interfaces.end() && row->step == step.number; ++row) {
      registry.RegisterInterface(row->iid, row->package_id, row->name, row->category, kReserved);
    }
  }
}

void RegisterCatalogue(IVqAPI& api) {
  ApiRegistry registry(api);
  RegisterAll(registry);
}

}  // namespace framework::catalogue
