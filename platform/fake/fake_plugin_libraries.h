#pragma once

#include <map>
#include <mutex>

#include "platform/plugin_libraries.h"

namespace platform {

// Plug-in libraries as functions of the test, by library path; any other library fails (-1).
class FakePluginLibraries : public PluginLibraries {
 public:
  // The plug-in: gets the variables, the arguments and the progress callback; returns its
  // answer (the length, or -1) and the text it fills in.
  using Plugin = std::function<int32_t(const std::string& variables, const std::string& arguments,
                                       const Progress& progress, std::string& result)>;

  int32_t CallRuntimePlugin(WindowHandle owner, const std::string& library,
                            const std::string& variables, const std::string& arguments,
                            const Progress& progress, std::string& result) override {
    Plugin plugin;
    {
      std::lock_guard lock(mutex_);
      calls.push_back(Call{owner, library, arguments});
      auto found = plugins.find(library);
      if (found == plugins.end()) return -1;
      plugin = found->second;
    }
    return plugin(variables, arguments, progress, result);
  }

  struct Call {
    WindowHandle owner = 0;
    std::string library;
    std::string arguments;
  };
  std::map<std::string, Plugin> plugins;
  std::vector<Call> calls;

 private:
  std::mutex mutex_;
};

}  // namespace platform
