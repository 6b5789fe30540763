#pragma once

namespace platform {

// What the start-up of the setup program asks of the system besides files.
class StartupSystem {
 public:
  virtual ~StartupSystem() = default;

  // Visual themes are on for the program.
  virtual bool ThemesActive() = 0;
};

}  // namespace platform
