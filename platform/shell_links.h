#pragma once

#include <string>

namespace platform {

// A shell link (.lnk) as the engine makes it.
struct ShortcutLink {
  std::string target;
  std::string work_folder;
  std::string link_file;
  std::string arguments;
  std::string description;
  std::string icon_file;
  // SW_SHOWNORMAL 1, SW_SHOWMAXIMIZED 3, SW_SHOWMINNOACTIVE 7.
  int show_command = 1;
  int icon_index = 0;
};

// Shell links through the shell's link object.
class ShellLinks {
 public:
  virtual ~ShellLinks() = default;

  // Makes the link and saves it to its file. False, with the reason in `error_text`, when any
  // step failed or the file is not there afterwards.
  virtual bool CreateShortcutLink(const ShortcutLink& link, std::string& error_text) = 0;
};

}  // namespace platform
