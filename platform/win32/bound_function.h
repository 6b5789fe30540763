#pragma once

#include <string>

#include "platform/accounts.h"
#include "platform/win32/lazy_library.h"

namespace platform {

// The function `name` of a library bound on first use; throws MissingSystemFunction naming the
// library when it cannot be loaded, or the function when the library lacks it.
template <typename Function>
Function BoundFunction(LazyLibrary& library, const char* library_name, const char* name) {
  if (!library.Load()) {
    throw MissingSystemFunction(std::string("The system library ") + library_name +
                                " cannot be loaded");
  }
  Function function = library.Get<Function>(name);
  if (function == nullptr) {
    throw MissingSystemFunction(std::string("The function ") + name + " is missing from " +
                                library_name);
  }
  return function;
}

}  // namespace platform
