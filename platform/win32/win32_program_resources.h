#pragma once

#include "platform/program_resources.h"

namespace platform {

// The RCDATA resources of the process's executable.
class Win32ProgramResources : public ProgramResources {
 public:
  std::optional<std::string> Data(const std::string& name) override;
};

}  // namespace platform
