#include "platform/win32/fault_guard.h"

#include <malloc.h>
#include <windows.h>

#include <cstdio>

// The guard is a function of its own in assembly, one per processor, with an exception handler
// of its own: mingw-w64's compiler has no structured exception handling of its own.
//
// qex_guarded_invoke(call, context, fault) calls call(context) and answers 0. An exception that
// reaches the guard's frame (no handler inside the call took it) is stored in *fault by
// qex_guard_handler, which has the system unwind the call's frames (their clean-up runs as for any
// handled exception) and goes on at qex_guard_resume in the guard's frame, which then answers 1.
// The guard saves and restores every register its caller keeps, so code that left them damaged
// cannot reach the caller.
//
// x86-64: the handler is named in the guard's unwind data (table-based exception handling); the
// system finds it by unwinding from the fault, and the fault record lies in the guard's frame at
// kGuardFaultSlot above the frame address the handler is given. RtlUnwindEx unwinds to the guard's
// frame and continues at qex_guard_resume with EAX = 1.
//
// i386: the guard links a registration record of its own into the thread's handler chain at FS:0:
// { next record, handler, fault record }. The handler has RtlUnwind call the handlers above it
// for their clean-up and unlink them, then leaves through qex_guard_leave, which takes the stack
// back to the record and goes on at qex_guard_resume, which unlinks the record. The handler never
// returns to the system's dispatcher, so exceptions raised as non-continuable end the call too.
#if defined(__x86_64__)
asm(R"(
    .text
    .globl qex_guarded_invoke
    .def qex_guarded_invoke; .scl 2; .type 32; .endef
    .seh_proc qex_guarded_invoke
qex_guarded_invoke:
    push %rbp
    .seh_pushreg %rbp
    push %rbx
    .seh_pushreg %rbx
    push %rdi
    .seh_pushreg %rdi
    push %rsi
    .seh_pushreg %rsi
    push %r12
    .seh_pushreg %r12
    push %r13
    .seh_pushreg %r13
    push %r14
    .seh_pushreg %r14
    push %r15
    .seh_pushreg %r15
    sub $200, %rsp
    .seh_stackalloc 200
    movaps %xmm6, 32(%rsp)
    .seh_savexmm %xmm6, 32
    movaps %xmm7, 48(%rsp)
    .seh_savexmm %xmm7, 48
    movaps %xmm8, 64(%rsp)
    .seh_savexmm %xmm8, 64
    movaps %xmm9, 80(%rsp)
    .seh_savexmm %xmm9, 80
    movaps %xmm10, 96(%rsp)
    .seh_savexmm %xmm10, 96
    movaps %xmm11, 112(%rsp)
    .seh_savexmm %xmm11, 112
    movaps %xmm12, 128(%rsp)
    .seh_savexmm %xmm12, 128
    movaps %xmm13, 144(%rsp)
    .seh_savexmm %xmm13, 144
    movaps %xmm14, 160(%rsp)
    .seh_savexmm %xmm14, 160
    movaps %xmm15, 176(%rsp)
    .seh_savexmm %xmm15, 176
    .seh_endprologue
    .seh_handler qex_guard_handler, @except
    mov %r8, 192(%rsp)
    mov %rcx, %rax
    mov %rdx, %rcx
    call *%rax
    xor %eax, %eax
    .globl qex_guard_resume
qex_guard_resume:
    movaps 32(%rsp), %xmm6
    movaps 48(%rsp), %xmm7
    movaps 64(%rsp), %xmm8
    movaps 80(%rsp), %xmm9
    movaps 96(%rsp), %xmm10
    movaps 112(%rsp), %xmm11
    movaps 128(%rsp), %xmm12
    movaps 144(%rsp), %xmm13
    movaps 160(%rsp), %xmm14
    movaps 176(%rsp), %xmm15
    add $200, %rsp
    pop %r15
    pop %r14
    pop %r13
    pop %r12
    pop %rsi
    pop %rdi
    pop %rbx
    pop %rbp
    ret
    .seh_endproc
)");
#elif defined(__i386__)
asm(R"(
    .text
    .globl _qex_guarded_invoke
_qex_guarded_invoke:
    push %ebp
    mov %esp, %ebp
    push %ebx
    push %esi
    push %edi
    pushl 16(%ebp)
    pushl $_qex_guard_handler
    pushl %fs:0
    movl %esp, %fs:0
    pushl 12(%ebp)
    call *8(%ebp)
    add $4, %esp
    xor %eax, %eax
    .globl _qex_guard_resume
_qex_guard_resume:
    pop %ecx
    movl %ecx, %fs:0
    add $8, %esp
    pop %edi
    pop %esi
    pop %ebx
    pop %ebp
    ret

    .globl _qex_guard_leave
_qex_guard_leave:
    mov 4(%esp), %esp
    mov $1, %eax
    jmp _qex_guard_resume
)");
#else
#error "The fault guard needs an x86 processor."
#endif

extern "C" {
int qex_guarded_invoke(void (*call)(void*), void* context, platform::Fault* fault);
void qex_guard_resume();
}

namespace {

constexpr DWORD kGuardUnwindFlags = EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND;

void StoreGuardFault(platform::Fault* fault, const EXCEPTION_RECORD* record) {
  fault->code = record->ExceptionCode;
  fault->address = reinterpret_cast<uintptr_t>(record->ExceptionAddress);
}

}  // namespace

#if defined(__x86_64__)
namespace {
// Where the guard keeps the fault record, above its frame address.
constexpr size_t kGuardFaultSlot = 192;
}  // namespace

extern "C" EXCEPTION_DISPOSITION qex_guard_handler(EXCEPTION_RECORD* record, void* frame,
                                                   CONTEXT* context, void* dispatcher_context) {
  if ((record->ExceptionFlags & kGuardUnwindFlags) != 0) return ExceptionContinueSearch;
  StoreGuardFault(*reinterpret_cast<platform::Fault**>(static_cast<char*>(frame) + kGuardFaultSlot),
                  record);
  auto* dispatcher = static_cast<DISPATCHER_CONTEXT*>(dispatcher_context);
  RtlUnwindEx(frame, reinterpret_cast<void*>(qex_guard_resume), record, reinterpret_cast<void*>(1),
              context, dispatcher->HistoryTable);
  // RtlUnwindEx does not come back.
  return ExceptionContinueSearch;
}
#else
extern "C" {
[[noreturn]] void qex_guard_leave(void* registration);

struct GuardRegistration {
  GuardRegistration* next;
  void* handler;
  platform::Fault* fault;
};

EXCEPTION_DISPOSITION __cdecl qex_guard_handler(EXCEPTION_RECORD* record, void* frame, CONTEXT*,
                                                void*) {
  if ((record->ExceptionFlags & kGuardUnwindFlags) != 0) return ExceptionContinueSearch;
  StoreGuardFault(static_cast<GuardRegistration*>(frame)->fault, record);
  RtlUnwind(frame, reinterpret_cast<void*>(qex_guard_resume), record, nullptr);
  qex_guard_leave(frame);
}
}
#endif

namespace platform {
namespace {

constexpr ULONG kStackGuarantee = 32 * 1024;

const char* FaultKindName(uint32_t code) {
  switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
      return "access violation";
    case EXCEPTION_IN_PAGE_ERROR:
      return "page read error";
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
      return "integer division by zero";
    case EXCEPTION_INT_OVERFLOW:
      return "integer overflow";
    case EXCEPTION_STACK_OVERFLOW:
      return "stack overflow";
    case EXCEPTION_ILLEGAL_INSTRUCTION:
      return "illegal instruction";
    case EXCEPTION_PRIV_INSTRUCTION:
      return "privileged instruction";
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
      return "array bounds exceeded";
    case EXCEPTION_DATATYPE_MISALIGNMENT:
      return "misaligned data";
    case EXCEPTION_BREAKPOINT:
      return "breakpoint";
    case EXCEPTION_FLT_DIVIDE_BY_ZERO:
    case EXCEPTION_FLT_INVALID_OPERATION:
    case EXCEPTION_FLT_OVERFLOW:
    case EXCEPTION_FLT_UNDERFLOW:
    case EXCEPTION_FLT_INEXACT_RESULT:
    case EXCEPTION_FLT_DENORMAL_OPERAND:
    case EXCEPTION_FLT_STACK_CHECK:
      return "floating-point fault";
    default:
      return "exception";
  }
}

}  // namespace

std::optional<Fault> RunGuarded(void (*call)(void* context), void* context) {
  // Room below an overflowing stack for the handler and the unwind: the system raises the
  // overflow while this much is left.
  ULONG guarantee = kStackGuarantee;
  SetThreadStackGuarantee(&guarantee);
  Fault fault;
  if (qex_guarded_invoke(call, context, &fault) == 0) return std::nullopt;
  // The overflow used up the guard page below the stack; without it a second overflow on this
  // thread would end the process.
  if (fault.code == EXCEPTION_STACK_OVERFLOW) _resetstkoflw();
  return fault;
}

std::string DescribeFault(const Fault& fault) {
  char code[16];
  std::snprintf(code, sizeof code, "%08lX", static_cast<unsigned long>(fault.code));
  std::string text = std::string(FaultKindName(fault.code)) + " (exception " + code + " at ";
  HMODULE module = nullptr;
  char path[MAX_PATH];
  DWORD length = 0;
  if (GetModuleHandleExA(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          reinterpret_cast<const char*>(fault.address), &module)) {
    length = GetModuleFileNameA(module, path, MAX_PATH);
  }
  char offset[32];
  if (length > 0 && length < MAX_PATH) {
    const std::string file(path, length);
    std::snprintf(
        offset, sizeof offset, "+0x%llX",
        static_cast<unsigned long long>(fault.address - reinterpret_cast<uintptr_t>(module)));
    text += file.substr(file.find_last_of("\\/") + 1) + offset;
  } else {
    std::snprintf(offset, sizeof offset, "0x%llX", static_cast<unsigned long long>(fault.address));
    text += offset;
  }
  return text + ")";
}

}  // namespace platform
