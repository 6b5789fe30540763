/*
 * Answers whether themes are active from a field that callers can set.
 */
#pragma once

#include "platform/startup_system.h"

namespace platform {

class FakeStartupSystem : public StartupSystem {
 public:
  bool ThemesActive() override { return themes; }

  bool themes = true;
};

}  // namespace platform
