#pragma once

#include <string_view>

#include "framework/api/vq_api_intf.h"

namespace framework::catalogue {

// The two registration operations of the API object that the catalogue fills.
class CatalogueRegistry {
 public:
  virtual ~CatalogueRegistry() = default;
  virtual void RegisterPackage(const GUID& package_id, std::string_view file_name) = 0;
  virtual void RegisterInterface(const GUID& iid, const GUID& package_id, std::string_view name,
                                 int category, int reserved) = 0;
};

// Runs every registration step once, in the catalogue's fixed order: a step registers its
// packages, then its interface rows.
void RegisterAll(CatalogueRegistry& registry);

// RegisterAll into the API object through its registration operations: what the program hands
// the API object as its catalogue (`VqApiSettings::register_catalogue`).
void RegisterCatalogue(IVqAPI& api);

}  // namespace framework::catalogue
