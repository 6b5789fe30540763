#pragma once

#include "framework/addon/app_settings.h"
#include "framework/api/com_support.h"
#include "framework/api/framework_context.h"

namespace framework::addon::binary {

// The add-on's folders through the shell and the files the program gave the framework.
inline TAppSettings ProgramAppSettings() {
  const FrameworkServices& services = Framework().services;
  if (services.shell_folders == nullptr || services.files == nullptr) {
    throw VqError("The program gives the add-on no shell folders and files");
  }
  return TAppSettings(*services.shell_folders, *services.files);
}

}  // namespace framework::addon::binary
