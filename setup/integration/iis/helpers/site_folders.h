#pragma once

#include <cstdint>
#include <string>

#include "setup/integration/iis/helpers/app_host.h"
#include "setup/integration/iis/helpers/site_settings.h"

namespace ahadmin {

// The site element with that id; raises AppHostError when there is none.
Object SiteElement(const AppHost& host, int32_t site);

// The configuration location of the site's folder: the site's name, then the folder's URL path.
std::string FolderLocation(const AppHost& host, int32_t site, const std::string& path);

// Creates or updates the folder: an application of its own in the pool (created when missing)
// or a virtual folder of the root application; then its access, browsing, logging, documents,
// footer, authentication and MIME maps at its location. Raises AppHostError.
void CreateFolder(const AppHost& host, int32_t site, const FolderSettings& settings);

}  // namespace ahadmin
