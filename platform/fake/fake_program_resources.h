#pragma once

#include <map>
#include <string>

#include "platform/program_resources.h"

namespace platform {

// The program's data resources, set up by the test.
class FakeProgramResources : public ProgramResources {
 public:
  std::optional<std::string> Data(const std::string& name) override {
    auto it = data.find(name);
    if (it == data.end()) return std::nullopt;
    return it->second;
  }

  std::map<std::string, std::string> data;
};

}  // namespace platform
