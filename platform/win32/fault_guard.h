#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// An exception that ended a guarded call: its code and the address it was raised at.
struct Fault {
  uint32_t code = 0;
  uintptr_t address = 0;
};

// Runs `call(context)` on the calling thread so that an exception it raises and does not handle
// itself (an access violation, a division by zero, a stack overflow, an exception of another
// language's runtime) ends the call instead of the process. The system unwinds the frames of the
// call as for any handled exception, running their own clean-up, and the call returns the fault;
// a handler inside the call still sees its exceptions first. nullopt when the call returned.
//
// After a stack overflow the thread's stack guard is set again, so the thread can overflow again
// safely. What the faulted code left (its locks, its heap, its own state) stays as it was: callers
// treat such code as broken for the rest of the process.
std::optional<Fault> RunGuarded(void (*call)(void* context), void* context);

// "access violation (exception C0000005 at sample.dll+0x1A2B)": the fault's name where it has a
// well-known one, its code, and the module and offset of its address when one holds it.
std::string DescribeFault(const Fault& fault);

}  // namespace platform
