#pragma once

namespace platform {

// Asks the processor whether the program runs inside a known virtual machine.
class VirtualMachineProbe {
 public:
  virtual ~VirtualMachineProbe() = default;

  virtual bool IsVirtualPC() = 0;
  virtual bool IsVMware() = 0;
};

}  // namespace platform
