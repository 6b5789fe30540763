#pragma once

#include "platform/virtual_machine_probe.h"

namespace platform {

// Runs the guest instructions of Virtual PC and VMware. Outside those machines the instructions
// fault; a vectored exception handler steps over the faulting instruction and the probe answers
// false.
class Win32VirtualMachineProbe : public VirtualMachineProbe {
 public:
  bool IsVirtualPC() override;
  bool IsVMware() override;
};

}  // namespace platform
