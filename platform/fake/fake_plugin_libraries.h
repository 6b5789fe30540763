#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/plugin_libraries.h"

namespace platform {

// Plug-in libraries as functions of the test, by library path; any other library fails (-1, as a
// library that cannot be loaded). A library listed in `faults` fails with that text, as one that
// faults inside its export.
class FakePluginLibraries : public PluginLibraries {
 public:
  // The plug-in: gets the variables, the arguments and the progress callback; returns its
  // answer (the length, or -1) and the text it fills in.
  using Plugin = std::function<int32_t(const std::string& variables, const std::string& arguments,
                                       const Progress& progress, std::string& result)>;

  int32_t CallRuntimePlugin(WindowHandle owner, const std::string& library,
                            const std::string& variables, const std::string& arguments,
                            const Progress& progress, std::string& result,
                            std::string& failure) override {
    Plugin plugin;
    {
      std::lock_guard lock(mutex_);
      calls.push_back(Call{owner, library, arguments});
      if (auto fault = faults.find(library); fault != faults.end()) {
        failure = fault->second;
        return -1;
      }
      auto found = plugins.find(library);
      if (found == plugins.end()) {
        failure = "the library cannot be loaded (error 126)";
        return -1;
      }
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
  std::map<std::string, std::string> faults;
  std::vector<Call> calls;

 private:
  std::mutex mutex_;
};

}  // namespace platform
