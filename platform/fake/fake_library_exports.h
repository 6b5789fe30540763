#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/library_exports.h"

namespace platform {

// Library exports as functions of the test, by library path and export name; any other call
// finds no export. Every call is recorded.
class FakeLibraryExports : public LibraryExports {
 public:
  using Export = std::function<ExportAnswer(const std::vector<ExportArgument>& arguments)>;

  struct Call {
    std::string path;
    std::string name;
    std::vector<ExportArgument> arguments;
  };

  std::optional<ExportAnswer> CallExport(const std::string& path, const std::string& name,
                                         const std::vector<ExportArgument>& arguments,
                                         std::string& error) override {
    calls.push_back(Call{path, name, arguments});
    auto found = exports.find({path, name});
    if (found == exports.end()) {
      error = "no export " + name + " in " + path;
      return std::nullopt;
    }
    return found->second(arguments);
  }

  std::map<std::pair<std::string, std::string>, Export> exports;
  std::vector<Call> calls;
};

}  // namespace platform
