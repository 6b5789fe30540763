#pragma once

#include <string>
#include <string_view>

#include "framework/packages/package_guid.h"

// The API log's lines of the package loader, in fixed columns.
namespace framework::packages {

std::string LoadedLine(std::string_view file_name, const Guid& package_id);
std::string LoadFailedLine(std::string_view file_name, const Guid& package_id);
std::string UnloadedLine(std::string_view file_name, const Guid& package_id);

}  // namespace framework::packages
