#pragma once

#include <map>
#include <set>
#include <string>

#include "platform/wide_files.h"

namespace platform {

// Folders and volumes held in memory; a folder in `failing_paths` cannot be made.
class FakeWideFiles : public WideFiles {
 public:
  bool CreateFolderTree(const std::u16string& path) override {
    std::u16string folder = path;
    while (!folder.empty() && (folder.back() == u'\\' || folder.back() == u'/')) folder.pop_back();
    if (folder.empty() || failing_paths.contains(folder)) return false;
    for (size_t i = 1; i < folder.size(); ++i) {
      if (folder[i] == u'\\' || folder[i] == u'/') folders.insert(folder.substr(0, i));
    }
    folders.insert(folder);
    return true;
  }
  std::optional<VolumeInformation> Volume(const std::u16string& root) override {
    auto it = volumes.find(root);
    if (it == volumes.end()) return std::nullopt;
    return it->second;
  }

  std::set<std::u16string> folders;
  std::set<std::u16string> failing_paths;
  // Volumes by root folder ("C:\\").
  std::map<std::u16string, VolumeInformation> volumes;
};

}  // namespace platform
