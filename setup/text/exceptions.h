#pragma once

#include <stdexcept>
#include <string>

namespace qex {

// Errors raised by the engine's own classes. The message is the text a user or log sees.
class Exception : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class EArgumentOutOfRangeException : public Exception {
 public:
  using Exception::Exception;
};

class ENotSupportedException : public Exception {
 public:
  using Exception::Exception;
};

class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// Reading a stream or file failed (truncated, unreadable).
class EReadError : public Exception {
 public:
  using Exception::Exception;
};

class EFOpenError : public Exception {
 public:
  using Exception::Exception;
};

class EFCreateError : public Exception {
 public:
  using Exception::Exception;
};

// A file could not be opened, read or written.
class EInOutError : public Exception {
 public:
  using Exception::Exception;
};

// An index outside a string list.
class EStringListError : public Exception {
 public:
  using Exception::Exception;
};

}  // namespace qex
