#pragma once

#include <cstdint>
#include <string>

#include "setup/integration/iis/helpers/app_host.h"

namespace ahadmin {

// The settings of a virtual folder as the setup program hands them over.
struct FolderSettings {
  std::string path;
  std::string physical_path;
  bool access_source = false;
  bool access_read = false;
  bool access_write = false;
  bool dir_browsing = false;
  bool logging = false;
  // 0 a plain virtual folder, else an application of its own.
  int32_t application = 0;
  // 0 none, 1 scripts, 2 scripts and executables.
  int32_t execute_permissions = 0;
  bool default_doc_enabled = false;
  // Comma text of document names.
  std::string default_doc;
  std::string doc_footer;
  bool anonymous = false;
  bool windows = false;
  bool basic = false;
  // Comma text of "extension=MIME type" items.
  std::string mime_maps;
  std::string app_pool;
};

// The URL path of a folder relative to the site's root: "/" for the root, else "/" + the path
// with "/" between its parts.
std::string FolderUrl(const std::string& path);

// The configuration location of the site's folder: the site's name, then the folder's URL path.
std::string FolderLocation(const AppHost& host, int32_t site, const std::string& path);

// Creates (or updates) the folder: an application of its own in the pool (created when missing)
// or a virtual folder of the root application; then its access, browsing, logging, documents,
// footer, authentication and MIME maps at its location. Raises AppHostError.
void CreateFolder(const AppHost& host, int32_t site, const FolderSettings& settings);

}  // namespace ahadmin
