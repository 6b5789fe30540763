#pragma once

#include <span>
#include <string_view>

#include "framework/api/com_types.h"

// The module catalogue compiled into the program: every package of the product with its GUID and
// file name, and every interface key with its IID, implementing package and category, grouped by
// the registration step that registers them. The tables are generated from the data files beside
// this header.
namespace framework::catalogue {

struct CatalogueStep {
  int number;
  std::string_view routine;
};

// One registration of a package: the same package may be registered by several steps.
struct PackageRegistration {
  int step;
  GUID package_id;
  std::string_view file_name;  // "<name>.zpk"
};

// One interface row; an IID may have several rows, the last one deciding.
struct InterfaceRegistration {
  int step;
  GUID iid;
  GUID package_id;
  std::string_view name;
  int category;
};

// In step order, and within a step in the step's own order.
std::span<const CatalogueStep> Steps();
std::span<const PackageRegistration> PackageRegistrations();
std::span<const InterfaceRegistration> InterfaceRegistrations();

}  // namespace framework::catalogue
