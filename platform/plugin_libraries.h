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
  // answer. The call fails with -1, and `failure` says why, when the library or its export cannot
  // be loaded, when the library raises an exception it does not handle itself (an access
  // violation, ...) in either call, or when the thread of the call ends inside the library: the
  // call is then abandoned and nothing it filled in is taken.
  // The library is freed after; a fault then leaves the answer and is named in `failure` too.
  virtual int32_t CallRuntimePlugin(WindowHandle owner, const std::string& library,
                                    const std::string& variables, const std::string& arguments,
                                    const Progress& progress, std::string& result,
                                    std::string& failure) = 0;
};

}  // namespace platform
