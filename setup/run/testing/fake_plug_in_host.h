/*
 * Appends each plug-in statement's index to a call list the creator owns, then runs an optional
 * test callback and reports success whatever the callback did.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "setup/run/plug_in_host.h"

namespace qex {

// Plug-in statements that run a test's function.
class FakePlugInHost : public PlugInHost {
 public:
  explicit FakePlugInHost(std::vector<std::string>& calls) : calls_(calls) {}

  bool RunPlugInStatement(int statement_index) override {
    calls_.push_back("RunPlugInStatement " + std::to_string(statement_index));
    // Calling an empty std::function throws, so a test that sets no `plug_in` gets only the
    // record.
    if (plug_in) plug_in(statement_index);
    return true;
  }

  std::function<void(int)> plug_in;

 private:
  std::vector<std::string>& calls_;
};

}  // namespace qex
