// The handler a program ends through when an exception leaves it uncaught. The C++ runtime's
// own handler names the exception's type through the runtime's name demangler, some 45 KB of
// code that every statically linked program and library would carry for this message alone.
// This one prints the same lines with the type's name as the compiler writes it (c++filt reads
// it back), then aborts as the runtime's does.
//
// It stands in for the runtime's handler by its name: a static link takes an archive's member
// only for a name that nothing linked before defines, so this file is linked as an object of
// each program and library (never from an archive): the object library qex_terminate_handler.

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <typeinfo>

namespace __gnu_cxx {

void __verbose_terminate_handler() {
  const std::type_info* type = abi::__cxa_current_exception_type();
  if (type == nullptr) {
    std::fputs("terminate called without an active exception\n", stderr);
    std::abort();
  }
  std::fputs("terminate called after throwing an instance of '", stderr);
  std::fputs(type->name(), stderr);
  std::fputs("'\n", stderr);
  try {
    throw;
  } catch (const std::exception& error) {
    std::fputs("  what():  ", stderr);
    std::fputs(error.what(), stderr);
    std::fputs("\n", stderr);
  } catch (...) {
    // Only the standard exceptions carry a message to print.
  }
  std::abort();
}

}  // namespace __gnu_cxx
