/*
 * Declares the Windows maker of shortcut files, which keeps no state of its own.
 */
#pragma once

#include "platform/shell_links.h"

namespace platform {

class Win32ShellLinks : public ShellLinks {
 public:
  bool CreateShortcutLink(const ShortcutLink& link, std::string& error_text) override;
};

}  // namespace platform
