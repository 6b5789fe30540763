#pragma once

#include "platform/virtual_machine_probe.h"

namespace platform {

// Answers what the test sets; by default a physical machine.
class FakeVirtualMachineProbe : public VirtualMachineProbe {
 public:
  bool IsVirtualPC() override { return virtual_pc; }
  bool IsVMware() override { return vmware; }

  bool virtual_pc = false;
  bool vmware = false;
};

}  // namespace platform
