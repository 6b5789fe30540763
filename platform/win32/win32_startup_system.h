/*
 * Declares the Windows startup queries and holds the theme library they look functions up in.
 */
#pragma once

#include "platform/startup_system.h"
#include "platform/win32/lazy_library.h"

namespace platform {

class Win32StartupSystem : public StartupSystem {
 public:
  bool ThemesActive() override;

 private:
  LazyLibrary themes_{"uxtheme.dll"};
};

}  // namespace platform
