#pragma once

#include <optional>
#include <string>

namespace platform {

// The data resources (RCDATA) that the setup's author had added to the running program.
class ProgramResources {
 public:
  virtual ~ProgramResources() = default;

  // The bytes of the RCDATA resource `name` of this program; nullopt when it has none.
  virtual std::optional<std::string> Data(const std::string& name) = 0;
};

}  // namespace platform
