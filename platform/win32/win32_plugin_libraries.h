/*
 * Declares the Windows form of PluginLibraries, whose single override returns an integer and has
 * two string references for result and failure texts.
 */
#pragma once

#include "platform/plugin_libraries.h"

namespace platform {

class Win32PluginLibraries : public PluginLibraries {
 public:
  int32_t CallRuntimePlugin(WindowHandle owner, const std::string& library,
                            const std::string& variables, const std::string& arguments,
                            const Progress& progress, std::string& result,
                            std::string& failure) override;
};

}  // namespace platform
