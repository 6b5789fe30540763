#pragma once

#include "platform/library_exports.h"

namespace platform {

// Calls exports of libraries loaded by path for the one call (LoadLibraryFromPath, then
// FreeLibrary): every argument goes as one machine word, texts and buffers as pointers to
// memory that lives through the call.
class Win32LibraryExports : public LibraryExports {
 public:
  std::optional<ExportAnswer> CallExport(const std::string& path, const std::string& name,
                                         const std::vector<ExportArgument>& arguments,
                                         std::string& error) override;
};

}  // namespace platform
