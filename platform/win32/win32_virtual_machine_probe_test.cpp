#include "platform/win32/win32_virtual_machine_probe.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// The probes run their guest instructions for real. Here they must come back rather than end the
// process; no test machine is a Virtual PC guest.
TEST(Win32VirtualMachineProbeTest, ProbesReturn) {
  Win32VirtualMachineProbe probe;
  EXPECT_FALSE(probe.IsVirtualPC());
  probe.IsVMware();
  EXPECT_FALSE(probe.IsVirtualPC());  // the fault handler was removed and installs again
}

}  // namespace
}  // namespace platform
