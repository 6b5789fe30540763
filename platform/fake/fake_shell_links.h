#pragma once

#include <string>
#include <vector>

#include "platform/fake/fake_file_system.h"
#include "platform/shell_links.h"

namespace platform {

// Links saved as files of the fake file system: a link's file holds its fields, one a line. Like
// the shell, it saves no link into a folder that does not exist.
class FakeShellLinks : public ShellLinks {
 public:
  explicit FakeShellLinks(FakeFileSystem& files) : files_(files) {}

  bool CreateShortcutLink(const ShortcutLink& link, std::string& error_text) override {
    links.push_back(link);
    const size_t slash = link.link_file.find_last_of('\\');
    const std::string folder =
        slash == std::string::npos ? std::string() : link.link_file.substr(0, slash);
    if (save_error.empty() && (folder.empty() || files_.folders.contains(folder)) &&
        files_.WriteFile(link.link_file, Content(link))) {
      return true;
    }
    error_text = save_error.empty() ? "The link cannot be saved" : save_error;
    return false;
  }

  // The text a saved link's file holds.
  static std::string Content(const ShortcutLink& link) {
    return link.target + "\n" + link.work_folder + "\n" + link.arguments + "\n" + link.description +
           "\n" + link.icon_file + "," + std::to_string(link.icon_index) + "\n" +
           std::to_string(link.show_command);
  }

  // Every link asked for, saved or not.
  std::vector<ShortcutLink> links;
  // Saving fails with this text (empty: it works).
  std::string save_error;

 private:
  FakeFileSystem& files_;
};

}  // namespace platform
