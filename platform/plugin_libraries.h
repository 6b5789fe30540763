#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/window_handle.h"

namespace platform {

// Script plug-in libraries: DLLs exporting "RunTimeExecute" (standard calling convention), which
// take the script's variables as comma text and give them back changed.
class PluginLibraries {
 public:
  virtual ~PluginLibraries() = default;

  // A report of the plug-in: percent done and a text. The answer: go on (true) or stop.
  using Progress = std::function<bool(int32_t percent, const std::string& text)>;

  // Loads the library and calls its export with the owner window, the variables and the
  // arguments: once without a buffer for the result's length, then, unless that was -1, once
  // with a buffer of that length plus one, whose text becomes `result`. Returns the first call's
  // answer; -1 also when the library or its export cannot be loaded. The library is freed after.
  virtual int32_t CallRuntimePlugin(WindowHandle owner, const std::string& library,
                                    const std::string& variables, const std::string& arguments,
                                    const Progress& progress, std::string& result) = 0;
};

}  // namespace platform
