#pragma once

#include <string>
#include <vector>

#include "setup/run/native_install.h"

namespace qex {

// Records every call as a short text ("NativeSpooler <action> <number> spool|now", ...) and
// answers with `result`.
class FakeNativeInstall : public NativeInstall {
 public:
  bool NativeSpooler(const std::string& action, int statement_number, bool spool) override {
    calls.push_back("NativeSpooler " + action + " " + std::to_string(statement_number) +
                    (spool ? " spool" : " now"));
    return result;
  }
  bool RunDelayedNativeActions() override {
    calls.push_back("RunDelayedNativeActions");
    return result;
  }
  void RollbackNative() override { calls.push_back("RollbackNative"); }

  std::vector<std::string> calls;
  bool result = true;
};

}  // namespace qex
