#pragma once

#include "platform/startup_system.h"

namespace platform {

class FakeStartupSystem : public StartupSystem {
 public:
  bool HasAdminRights() override { return admin; }
  bool ThemesActive() override { return themes; }

  bool admin = true;
  bool themes = true;
};

}  // namespace platform
