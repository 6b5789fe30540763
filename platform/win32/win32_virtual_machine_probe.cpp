#include "platform/win32/win32_virtual_machine_probe.h"

#include <windows.h>

#include <cstdint>

// The probes are plain assembly functions so that each probing instruction has one known address,
// which the fault handler below compares against. Each returns EBX after its instruction.
//
// Virtual PC: EAX = 1, EBX = 0, then the guest call 0F 3F 07 0B; the host leaves EBX at 0.
// VMware: IN EAX, DX on the back-door port 0x5658 with EAX = the magic "VMXh", EBX = 0 and
// ECX = 10 (get version); the host answers the magic in EBX.
#if defined(__x86_64__)
asm(R"(
    .text
    .globl qex_probe_virtual_pc
    .seh_proc qex_probe_virtual_pc
qex_probe_virtual_pc:
    push %rbx
    .seh_pushreg %rbx
    .seh_endprologue
    mov $1, %eax
    xor %ebx, %ebx
    .globl qex_virtual_pc_instruction
qex_virtual_pc_instruction:
    .byte 0x0F, 0x3F, 0x07, 0x0B
    mov %ebx, %eax
    pop %rbx
    ret
    .seh_endproc

    .globl qex_probe_vmware
    .seh_proc qex_probe_vmware
qex_probe_vmware:
    push %rbx
    .seh_pushreg %rbx
    .seh_endprologue
    mov $0x564D5868, %eax
    xor %ebx, %ebx
    mov $10, %ecx
    mov $0x5658, %edx
    .globl qex_vmware_instruction
qex_vmware_instruction:
    in %dx, %eax
    mov %ebx, %eax
    pop %rbx
    ret
    .seh_endproc
)");
#elif defined(__i386__)
asm(R"(
    .text
    .globl _qex_probe_virtual_pc
_qex_probe_virtual_pc:
    push %ebx
    mov $1, %eax
    xor %ebx, %ebx
    .globl _qex_virtual_pc_instruction
_qex_virtual_pc_instruction:
    .byte 0x0F, 0x3F, 0x07, 0x0B
    mov %ebx, %eax
    pop %ebx
    ret

    .globl _qex_probe_vmware
_qex_probe_vmware:
    push %ebx
    mov $0x564D5868, %eax
    xor %ebx, %ebx
    mov $10, %ecx
    mov $0x5658, %edx
    .globl _qex_vmware_instruction
_qex_vmware_instruction:
    in %dx, %eax
    mov %ebx, %eax
    pop %ebx
    ret
)");
#else
#error "The virtual machine probes need an x86 processor."
#endif

extern "C" {
uint32_t qex_probe_virtual_pc();
uint32_t qex_probe_vmware();
extern char qex_virtual_pc_instruction[];
extern char qex_vmware_instruction[];
}

namespace platform {
namespace {

constexpr uint32_t kVMwareMagic = 0x564D5868;
constexpr uintptr_t kVirtualPcInstructionSize = 4;
constexpr uintptr_t kInInstructionSize = 1;

// Steps over a faulting probe instruction: EBX := `ebx`, execution goes on after it. Faults
// anywhere else are left to the next handler.
LONG CALLBACK ProbeFaultHandler(EXCEPTION_POINTERS* info) {
  void* at = info->ExceptionRecord->ExceptionAddress;
  CONTEXT* context = info->ContextRecord;
  uintptr_t skip = 0;
  DWORD ebx = 0;
  if (at == static_cast<void*>(qex_virtual_pc_instruction)) {
    skip = kVirtualPcInstructionSize;
    ebx = static_cast<DWORD>(-1);
  } else if (at == static_cast<void*>(qex_vmware_instruction)) {
    skip = kInInstructionSize;
    ebx = 0;
  } else {
    return EXCEPTION_CONTINUE_SEARCH;
  }
#if defined(__x86_64__)
  context->Rbx = ebx;
  context->Rip += skip;
#else
  context->Ebx = ebx;
  context->Eip += skip;
#endif
  return EXCEPTION_CONTINUE_EXECUTION;
}

// Keeps the fault handler installed for the length of one probe.
class ProbeGuard {
 public:
  ProbeGuard() : handle_(AddVectoredExceptionHandler(1, ProbeFaultHandler)) {}
  ProbeGuard(const ProbeGuard&) = delete;
  ProbeGuard& operator=(const ProbeGuard&) = delete;
  ~ProbeGuard() {
    if (handle_ != nullptr) RemoveVectoredExceptionHandler(handle_);
  }
  bool active() const { return handle_ != nullptr; }

 private:
  void* handle_;
};

}  // namespace

bool Win32VirtualMachineProbe::IsVirtualPC() {
  ProbeGuard guard;
  return guard.active() && qex_probe_virtual_pc() == 0;
}

bool Win32VirtualMachineProbe::IsVMware() {
  ProbeGuard guard;
  return guard.active() && qex_probe_vmware() == kVMwareMagic;
}

}  // namespace platform
